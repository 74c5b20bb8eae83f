/*
 * Times how long a clock's reading stays exactly equal; any change, even backwards, restarts the
 * count.
 */
#include "sound/clock_watch.h"

namespace platform {

void ClockWatch::restart(double clock, double wall) {
  clock_ = clock;
  changedAt_ = wall;
}

bool ClockWatch::stoodStill(double clock, double wall) {
  if (clock != clock_) restart(clock, wall);
  return wall - changedAt_ >= stillSeconds;
}

}  // namespace platform
