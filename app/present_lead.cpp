/*
 * Turns measured frame latencies into a lead over the music clock: add() fills a ring, bytes()
 * takes its median, and drawnAt() adds that to the clock.
 */
#include "app/present_lead.h"

#include <algorithm>

#include "show/music.h"
#include "sound/sound.h"

void PresentLead::add(std::chrono::steady_clock::duration latency) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(latency).count();
  microseconds[static_cast<std::size_t>(next)] = std::clamp<std::int64_t>(us, 0, maximumMicroseconds);
  next = (next + 1) % framesKept;
  kept = std::min(kept + 1, framesKept);
}

std::int64_t PresentLead::bytes() const {
  if (kept < framesKept) return 0;
  // nth_element reorders its input, and the ring must keep its order for add().
  std::array<std::int64_t, framesKept> sorted = microseconds;
  std::nth_element(sorted.begin(), sorted.begin() + framesKept / 2, sorted.end());
  const std::int64_t median = sorted[framesKept / 2];
  // Dividing and multiplying back drops a partial sample frame: with 4-byte frames, 10010
  // microseconds give 1765, then 1764 bytes.
  return median * bytesPerSecond / 1000000 / platform::audioBytesPerFrame * platform::audioBytesPerFrame;
}

std::int64_t PresentLead::drawnAt(std::int64_t clock) {
  std::int64_t drawn = clock + bytes();
  if (clock >= lastClock && drawn < lastDrawn) drawn = lastDrawn;
  lastClock = clock;
  lastDrawn = drawn;
  return drawn;
}
