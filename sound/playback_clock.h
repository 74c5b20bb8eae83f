#pragma once
// The playback position of one stream, kept from what the output device has been handed.
// Byte counts are of 16-bit stereo at 44100 Hz (176,400 bytes a second).
#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

using AudioTime = std::chrono::steady_clock::time_point;
// Where the audio side reads the time: steadyNow in the program; tests drive one by hand.
using AudioClock = std::function<AudioTime()>;
inline AudioTime steadyNow() { return std::chrono::steady_clock::now(); }

class PlaybackClock {
 public:
  // Bytes handed to the device so far, counting the silence handed out past the end of the
  // stream: where the next device buffer starts.
  std::int64_t handed = 0;
  AudioTime handedAt{};  // when `handed` last changed
  // The position never reported below this: the last position set or reported (bytes).
  std::int64_t floor = 0;

  // Playback jumps to `bytes` (restart or seek): nothing after it has been handed out yet.
  void moveTo(std::int64_t bytes, AudioTime now);
  // A device callback at `now` has handed out `bytes` more.
  void handOut(std::int64_t bytes, AudioTime now);

  // Reports `position` (bytes), held at or above `floor`, which it raises: the one place where
  // a stream's position is kept from going backwards.
  std::int64_t report(std::int64_t position);

  // Audible position on a device that hears each byte `latencyBytes` after it was handed out:
  // handed + (now - handedAt) x 176400 - latencyBytes, held within [floor, min(handed, length)]
  // so that it never goes backwards, never runs ahead of the device and stops at the end.
  std::int64_t audible(AudioTime now, std::int64_t latencyBytes, std::int64_t length);
  // Position on a wall clock that reads `handed` at `handedAt`: handed + (now - handedAt) x
  // 176400, up to `length`, held at or above `floor`. A silent stream's clock, and a page's, where
  // the time is read on the browser's audio clock.
  std::int64_t wallClock(AudioTime now, std::int64_t length);
};

}  // namespace platform
