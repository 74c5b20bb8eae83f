#pragma once
// How much later than its clock reading a viewer's frame is seen: the time from reading the
// clock to the return of the frame's swap (drawing, and waiting for the screen where the swap
// waits). The viewer draws each frame at the position that will be playing when it is seen, so
// the picture keeps time with the sound however long a frame takes to draw.
#include <array>
#include <chrono>
#include <cstdint>

struct PresentLead {
  static constexpr int framesKept = 9;
  static constexpr std::int64_t maximumMicroseconds = 1000000;  // a frame seen later is not helped further

  std::array<std::int64_t, framesKept> microseconds{};  // the last frames' latencies, a ring
  int kept = 0;                                         // frames measured, up to framesKept
  int next = 0;                                         // where the next one goes
  std::int64_t lastClock = -1;  // the last frame's clock reading (bytes); -1 before the first
  std::int64_t lastDrawn = 0;   // and the position it was drawn at (bytes)

  // One frame: its clock was read `latency` before its swap returned.
  void add(std::chrono::steady_clock::duration latency);
  // The lead in bytes of music (176,400 a second), whole sample frames: the median of the
  // kept latencies, at most maximumMicroseconds; 0 until framesKept frames are measured, so
  // that the first frames (and their shader compiles) do not throw the picture ahead.
  std::int64_t bytes() const;
  // The position (bytes) to draw a frame at whose clock reads `clock`: clock + bytes(), but
  // never behind the last frame's while the clock has not gone back since it, so that a lead
  // that shrinks faster than the clock moves (the first frames of a run, a stall leaving the
  // ring) holds the picture instead of stepping it back. A clock that went back (a seek back,
  // a loop, playing again) is drawn where it went. Remembers the frame.
  std::int64_t drawnAt(std::int64_t clock);
};
