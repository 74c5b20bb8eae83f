#pragma once
// A capture's progress on standard error: one line, redrawn in place.
#include <chrono>
#include <cstdint>
#include <string>

// The progress line: frame, bar, percent, frames a second and time left.
std::string progressLine(std::int64_t done, std::int64_t total, double elapsedSeconds);

// Shows progressLine after a carriage return, at most every 200 ms unless forced, the time
// counted from the construction; shows nothing when not `shown`.
class CaptureProgress {
 public:
  CaptureProgress(std::int64_t total, bool shown);
  void show(std::int64_t done, bool force = false);
  // The line of `done` frames, forced, and its end.
  void finish(std::int64_t done);

 private:
  std::int64_t total_;
  bool shown_;
  std::chrono::steady_clock::time_point began_;
  std::chrono::steady_clock::time_point lastShown_;
};
