/*
 * Counts frames until over 1000 ms pass; 61 frames in 1010 ms show 61, not scaled to a rate.
 */
#include "show/frame_rate.h"

bool FrameRateCounter::countFrame(std::uint32_t (*readTicks)(), std::int32_t* shown) {
  if (!started) {
    lastUpdate = readTicks();
    started = true;
  }
  frames = frames + 1;
  const std::uint32_t now = readTicks();
  if (static_cast<std::uint32_t>(now - lastUpdate) <= 1000) return false;
  *shown = frames;
  frames = 0;
  lastUpdate = now;
  return true;
}
