// When a page's audio clock counts as standing still: only after ClockWatch::stillSeconds
// without a change, counted from the restart or the last change.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "sound/clock_watch.h"

namespace platform {
namespace {

struct Case {
  const char* name;
  // Readings after a restart at wall time 10 s with the clock at 0: {wall, clock}, the last of
  // them the one judged.
  std::vector<std::pair<double, double>> readings;
  bool stoodStill;
};

TEST(ClockWatch, StandsStillOnlyAfterStillSecondsWithoutAChange) {
  constexpr double still = ClockWatch::stillSeconds;
  const std::vector<Case> cases = {
      {"never moved, just short of the time", {{10.5, 0}, {10 + still - 0.01, 0}}, false},
      {"never moved, the full time", {{10.5, 0}, {10 + still, 0}}, true},
      {"never moved, read once late", {{10 + 3 * still, 0}}, true},
      {"moved, then still for less than the time since", {{11, 0.5}, {11 + still - 0.01, 0.5}}, false},
      {"moved, then still for the full time", {{11, 0.5}, {11 + still, 0.5}}, true},
      {"moving at every reading long after the restart", {{11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}}, false},
      {"stood still, then moved", {{10 + still, 0}, {10 + still + 0.02, 0.02}}, false},
  };
  for (const Case& c : cases) {
    ClockWatch watch;
    watch.restart(0, 10);
    bool stood = false;
    for (const auto& [wall, clock] : c.readings) stood = watch.stoodStill(clock, wall);
    EXPECT_EQ(stood, c.stoodStill) << c.name;
  }
}

TEST(ClockWatch, ARestartGivesTheClockTheFullTimeAgain) {
  constexpr double still = ClockWatch::stillSeconds;
  ClockWatch watch;
  watch.restart(4, 10);
  EXPECT_FALSE(watch.stoodStill(4, 10 + still / 2));
  // A seek while the clock stands still: the same reading, a new start.
  watch.restart(4, 10 + still / 2);
  EXPECT_FALSE(watch.stoodStill(4, 10 + still));
  EXPECT_TRUE(watch.stoodStill(4, 10 + still * 1.5));
}

}  // namespace
}  // namespace platform
