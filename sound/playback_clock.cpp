/*
 * Turns an anchor, `handed` bytes at `handedAt`, and the time since into a byte position. moveTo
 * and handOut set the anchor; audible and wallClock read it and end in report, so even asking for
 * a position writes `floor`. Nothing here locks: threads that share a clock must hold a lock
 * around each call.
 */
#include "sound/playback_clock.h"

#include <algorithm>

#include "sound/units.h"

namespace platform {
namespace {

// Bytes played in the time from `from` to `to`, from 0 up to `cap` (no overflow however
// long the interval).
std::int64_t bytesPlayed(AudioTime from, AudioTime to, std::int64_t cap) {
  if (to <= from || cap <= 0) return 0;
  const double seconds = std::chrono::duration<double>(to - from).count();
  const double bytes = seconds * static_cast<double>(audioBytesPerSecond);
  return bytes >= static_cast<double>(cap) ? cap : static_cast<std::int64_t>(bytes);
}

}  // namespace

void PlaybackClock::moveTo(std::int64_t bytes, AudioTime now) {
  handed = bytes;
  handedAt = now;
  // Set outright, not raised: after a backward seek, report would otherwise hold the old, later
  // position.
  floor = bytes;
}

void PlaybackClock::handOut(std::int64_t bytes, AudioTime now) {
  handed += bytes;
  handedAt = now;
}

std::int64_t PlaybackClock::report(std::int64_t position) {
  floor = std::max(floor, position);
  return floor;
}

std::int64_t PlaybackClock::audible(AudioTime now, std::int64_t latencyBytes,
                                    std::int64_t length) {
  latencyBytes = std::max<std::int64_t>(latencyBytes, 0);
  // With 8192 bytes of latency, 10 ms after a fill 1764 have played and the lag is 6428. It stops
  // at 0, so a late callback cannot carry the position past `handed`.
  const std::int64_t lag = latencyBytes - bytesPlayed(handedAt, now, latencyBytes);
  return report(std::min(handed - lag, length));
}

std::int64_t PlaybackClock::wallClock(AudioTime now, std::int64_t length) {
  const std::int64_t position = handed + bytesPlayed(handedAt, now, length - handed);
  return report(std::min(position, length));
}

}  // namespace platform
