#pragma once
// A steady playback position laid over the device's jittery one. The device position moves in
// the steps of its callbacks (each late or early by the scheduler's whims); this one advances
// at 176,400 bytes a second times a rate within 2 % of 1, re-aimed at every reading so that a
// gap to the device closes within about a second. Bytes of 16-bit stereo at 44100 Hz.
#include <cstdint>

#include "sound/playback_clock.h"

namespace platform {

class SteadyPosition {
 public:
  static constexpr double maxRateChange = 0.02;     // the rate stays within 1 +- this
  static constexpr double catchUpSeconds = 1.0;     // a gap is aimed to close in this time
  static constexpr std::int64_t jumpBytes = 17640;  // 100 ms: farther from the device, jump

  // Playback jumped to `bytes` (start, seek): follow from there.
  void reset(std::int64_t bytes, AudioTime now);
  // The steady position at `now` for the device's position `device`: never below the last
  // result or the last reset, never above `ceiling` (what the device has been handed, the end).
  std::int64_t follow(std::int64_t device, AudioTime now, std::int64_t ceiling);

 private:
  double position_ = 0;  // bytes, at at_
  AudioTime at_{};
  double rate_ = 1.0;
  bool started_ = false;
};

}  // namespace platform
