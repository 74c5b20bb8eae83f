/*
 * Each reading advances the last result at the rate chosen by the previous one; a small gap to the
 * device then alters only the next rate, not the position.
 */
#include "sound/steady_position.h"

#include <algorithm>
#include <cmath>

#include "sound/units.h"

namespace platform {

void SteadyPosition::reset(std::int64_t bytes, AudioTime now) {
  position_ = static_cast<double>(bytes);
  at_ = now;
  rate_ = 1.0;
  started_ = true;
}

std::int64_t SteadyPosition::follow(std::int64_t device, AudioTime now, std::int64_t ceiling) {
  if (!started_) reset(device, now);
  const double seconds = now > at_ ? std::chrono::duration<double>(now - at_).count() : 0.0;
  double steady = position_ + seconds * static_cast<double>(audioBytesPerSecond) * rate_;
  const double gap = static_cast<double>(device) - steady;
  if (std::fabs(gap) > static_cast<double>(jumpBytes)) {
    steady = static_cast<double>(device);  // a stall or a jump of the device: follow it at once
    rate_ = 1.0;
  } else {
    // A gap of 1764 bytes gives 0.01, so rate 1.01; beyond 3528 bytes the clamp holds.
    const double aim = gap / (catchUpSeconds * static_cast<double>(audioBytesPerSecond));
    rate_ = 1.0 + std::clamp(aim, -maxRateChange, maxRateChange);
  }
  // The max keeps the bounds ordered when ceiling is below position_; a backward jump holds here
  // too.
  steady = std::clamp(steady, position_, std::max(position_, static_cast<double>(ceiling)));
  position_ = steady;
  at_ = now;
  return static_cast<std::int64_t>(steady);
}

}  // namespace platform
