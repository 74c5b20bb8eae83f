// Intro: a 21 x 21 grid of unit-spaced columns, shifted along X by the fractional beat.
#include <gtest/gtest.h>

#include <vector>

#include "scenes/scenes.h"
#include "support/draw_recorder.h"

namespace {

void expectSameMatrix(const Mat4& actual, const Mat4& expected) {
  for (int e = 0; e < 16; ++e) EXPECT_EQ(actual.m[e], expected.m[e]) << "element " << e;
}

TEST(IntroScene, DrawsColumnByColumnWithTheGridShiftedByTheFractionalBeat) {
  struct Case {
    double t;
    float firstX;  // centre of column c = -10; column c sits at firstX + c + 10
  };
  const Case cases[] = {
      {0.0, -10.0f},       {3.75, -9.25f}, {4.0, -10.0f}, {0.5, -9.5f},
      {-0.25, -10.25f},  // fmod keeps the sign of t: a beat just below zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const std::vector<RecordedDraw> draws = recordSceneDraws(drawIntroScene, c.t);
    ASSERT_EQ(draws.size(), 441u);
    for (int column = 0; column < 21; ++column) {
      for (int row = 0; row < 21; ++row) {
        SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
        const RecordedDraw& draw = draws[column * 21 + row];
        expectSameMatrix(draw.matrix("modelMat"),
                         Mat4::translation(c.firstX + column, 0.0f, row - 10.0f));
        const Vec4 ambient = draw.vec4("materialAmb");
        EXPECT_EQ(ambient.x, 0.1f);
        EXPECT_EQ(ambient.y, 0.1f);
        EXPECT_EQ(ambient.z, 0.1f);
      }
    }
  }
}

TEST(IntroScene, TimesWithTheSameFractionDrawTheSameFrame) {
  const std::vector<RecordedDraw> a = recordSceneDraws(drawIntroScene, 1.25);
  const std::vector<RecordedDraw> b = recordSceneDraws(drawIntroScene, 29.25);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    EXPECT_EQ(a[k].uniforms.at("modelMat"), b[k].uniforms.at("modelMat")) << "draw " << k;
  }
}

}  // namespace
