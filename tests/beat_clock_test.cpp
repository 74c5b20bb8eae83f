#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "show/music.h"

namespace {

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct Case {
  std::int64_t position;  // bytes
  double beat;            // exact
};

const Case cases[] = {
    {0, 0.0},
    {70560, 1.0},
    {2257920, 32.0},                    // section 1 starts
    {18063360, 256.0},                  // the end section starts
    {21450240, 303.99999999999994},     // 121.6 s: still before the end
    {21450241, 304.0000141723356},      // the first position past it
    {-1, -1.417233560090703e-05},      // just below zero
};

TEST(BeatClock, PositionToBeatIsExact) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(bitsOf(beatTime(c.position)), bitsOf(c.beat)) << beatTime(c.position);
  }
  EXPECT_LT(beatTime(21450240), 304.0);
  EXPECT_GT(beatTime(-1), -0.0000143);
}

TEST(BeatClock, NamedConstantsAgree) {
  EXPECT_EQ(bytesPerBeat * 2.5, static_cast<double>(bytesPerSecond));
  EXPECT_EQ(beatTime(bytesPerBeat), 1.0);
  EXPECT_EQ(beatTime(shortSeekBytes), 0.625);
  EXPECT_EQ(beatTime(longSeekBytes), 6.25);
}

}  // namespace
