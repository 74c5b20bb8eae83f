#include "math/track.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two keys, row 8 value 2 and row 16 value 6, the first key's interpolation given; a third
// key at row 24 (value -1) shows the span after.
Track spanOf(Interpolation interpolation) {
  Track track;
  track.setKey({8, 2.0f, interpolation});
  track.setKey({16, 6.0f, Interpolation::Step});
  track.setKey({24, -1.0f, Interpolation::Linear});
  return track;
}

struct Case {
  Interpolation interpolation;
  double row;
  double value;
};

// At 0, 0.5 and 1 of the span from row 8 to 16, a quarter of the way (row 10), before the first
// key and after the last.
const Case cases[] = {
    {Interpolation::Step, 8, 2}, {Interpolation::Step, 10, 2}, {Interpolation::Step, 12, 2},
    {Interpolation::Step, 15.999, 2}, {Interpolation::Step, 16, 6},
    {Interpolation::Linear, 8, 2}, {Interpolation::Linear, 10, 3}, {Interpolation::Linear, 12, 4},
    {Interpolation::Linear, 16, 6},
    // smooth: t^2 (3 - 2t): 0.15625 at a quarter, 0.5 at half
    {Interpolation::Smooth, 8, 2}, {Interpolation::Smooth, 10, 2.625}, {Interpolation::Smooth, 12, 4},
    {Interpolation::Smooth, 16, 6},
    // ramp: t^2: 0.0625 at a quarter, 0.25 at half
    {Interpolation::Ramp, 8, 2}, {Interpolation::Ramp, 10, 2.25}, {Interpolation::Ramp, 12, 3},
    {Interpolation::Ramp, 16, 6},
    // before the first key, the first key's value; from the last on, the last one's
    {Interpolation::Linear, 0, 2}, {Interpolation::Linear, -3.5, 2},
    {Interpolation::Linear, 24, -1}, {Interpolation::Linear, 1e9, -1},
    // the span after row 16 is a step from 6
    {Interpolation::Linear, 20, 6},
};

TEST(Track, InterpolatesBetweenKeys) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.interpolation) << " at row " << c.row);
    EXPECT_DOUBLE_EQ(trackValue(spanOf(c.interpolation), c.row), c.value);
  }
}

TEST(Track, EmptyAndSingleKeyAndNaN) {
  Track track;
  EXPECT_TRUE(track.empty());
  EXPECT_EQ(trackValue(track, 5), 0.0);
  track.setKey({100, 7.5f, Interpolation::Smooth});
  EXPECT_EQ(trackValue(track, 0), 7.5);
  EXPECT_EQ(trackValue(track, 100), 7.5);
  EXPECT_EQ(trackValue(track, 4000), 7.5);
  EXPECT_EQ(trackValue(spanOf(Interpolation::Linear), std::nan("")), 2.0);
}

TEST(Track, SetReplacesAndDeleteRemovesByRow) {
  Track track = spanOf(Interpolation::Linear);
  track.setKey({16, 10.0f, Interpolation::Ramp});  // same row: replaced, not added
  track.setKey({0, 1.0f, Interpolation::Step});    // first
  track.deleteKey(24);
  track.deleteKey(25);  // no key there: nothing
  ASSERT_EQ(track.keys.size(), 3u);
  EXPECT_EQ(track.keys[0].row, 0u);
  EXPECT_EQ(track.keys[1].row, 8u);
  EXPECT_EQ(track.keys[2].row, 16u);
  EXPECT_EQ(track.keys[2].value, 10.0f);
  EXPECT_EQ(track.keys[2].interpolation, Interpolation::Ramp);
}

}  // namespace
