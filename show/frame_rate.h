#pragma once
#include <cstdint>

// Counts drawn frames between title updates. Ticks are 32-bit milliseconds; differences are
// taken unsigned, so the count keeps working across the tick counter's wrap-around.
struct FrameRateCounter {
  bool started = false;
  std::uint32_t lastUpdate = 0;  // ms: first call, then each update
  std::int32_t frames = 0;       // frames since the last update, this one included

  // Counts one frame. Reads the ticks once on the very first call and once more every call.
  // Returns true when more than 1000 ms have passed since the last update: *shown is the count
  // to display, and counting starts again from the next frame.
  bool countFrame(std::uint32_t (*readTicks)(), std::int32_t* shown);
};
