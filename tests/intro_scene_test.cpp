// Intro: a 21 x 21 grid of upright cylinders one unit apart, shifted along +X by fmod(t, 1).
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "support/scene_recording.h"

namespace {

constexpr int columns = 21;

TEST(IntroScene, GridShiftedByTheFractionalBeatColumnByColumn) {
  // Column c (-10 .. 10) sits at x = c + fmod(t, 1), row r at z = r; instance (c + 10) 21 + r + 10.
  struct Case {
    double t;
    float firstX;  // x of column -10
  };
  const Case cases[] = {
      {0.0, -10.0f},     // whole beat: the integers
      {3.75, -9.25f},    // -10 + 0.75; the last column at 10.75
      {4.0, -10.0f},     // back at the integers
      {0.5, -9.5f},
      {-0.25, -10.25f},  // fmod keeps the sign of t
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const RecordedScene scene = recordScene(drawIntroScene, c.t);
    ASSERT_EQ(scene.instances.size(), 441u);
    for (int column = 0; column < columns; ++column) {
      for (int row = 0; row < columns; ++row) {
        const Mat4 expected = Mat4::translation(c.firstX + column, 0.0f, row - 10.0f);
        const Mat4& model = scene.instances[column * columns + row].model;
        for (int e = 0; e < 16; ++e) {
          ASSERT_EQ(model.m[e], expected.m[e]) << "column " << column << " row " << row << " element " << e;
        }
      }
    }
  }
}

TEST(IntroScene, TimesWithTheSameFractionDrawTheSameFrame) {
  const RecordedScene a = recordScene(drawIntroScene, 1.25);
  const RecordedScene b = recordScene(drawIntroScene, 29.25);
  ASSERT_EQ(a.instances.size(), b.instances.size());
  for (std::size_t k = 0; k < a.instances.size(); ++k) {
    for (int e = 0; e < 16; ++e) ASSERT_EQ(a.instances[k].model.m[e], b.instances[k].model.m[e]) << k;
  }
}

TEST(IntroScene, TheJumpAtAWholeBeatOnlyTradesTheOuterColumns) {
  // Just before beat 1 column c is at c + 0.999; at beat 1 column c + 1 is at c + 1: every column
  // but the last is met again 0.001 further on, and only the first is new.
  const RecordedScene before = recordScene(drawIntroScene, 0.999);
  const RecordedScene at = recordScene(drawIntroScene, 1.0);
  for (int column = 0; column + 1 < columns; ++column) {
    for (int row = 0; row < columns; ++row) {
      const Vec3d a = originOf(before.instances[column * columns + row].model);
      const Vec3d b = originOf(at.instances[(column + 1) * columns + row].model);
      ASSERT_NEAR(length(b - a), 0.001, 1e-5) << "column " << column << " row " << row;
    }
  }
}

}  // namespace
