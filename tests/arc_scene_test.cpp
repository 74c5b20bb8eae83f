// Arc: up to ten radial bars 10 degrees apart from -50 degrees, four more per beat, under a base
// turned by -3 / (t + 1) about Y and rocked about Z; a green highlight runs along once per beat.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scenes/scenes.h"
#include "support/draw_recorder.h"

namespace {

constexpr double pi = 3.141592653589793;

// Bar `bar` of the arc under the base Rz(0.1 sin(t/10 + 1)) Ry(yTurn): Rz(10 (bar - 5) degrees),
// out to radius r = 3 + 0.1 sin(0.3 t), Rz(90 degrees), squeezed to 0.125 x 0.5 x 0.125.
Mat4 barModel(double t, double yTurn, int bar) {
  const float r = static_cast<float>(std::sin(t * 0.3) * 0.1 + 3.0);
  return Mat4::identity()
      .product(Mat4::rotationZ(static_cast<float>(std::sin(t * 0.1 + 1.0) * 0.1)))
      .product(Mat4::rotationY(static_cast<float>(yTurn)))
      .product(Mat4::rotationZ(static_cast<float>((bar - 5) * 10), degrees))
      .product(Mat4::translation(r, 0.0f, 0.0f))
      .product(Mat4::rotationZ(90.0f, degrees))
      .product(Mat4::scaling(0.125f, 0.5f, 0.125f));
}

// Highlight w = (cos(bar / 2 - 2t 355/113) / 2 + 1/2)^16 + 0.2.
float highlight(double t, int bar) {
  return static_cast<float>(std::pow(std::cos(bar * 0.5 - t * 355 / 113 * 2.0) * 0.5 + 0.5, 16) + 0.2);
}

TEST(ArcScene, BarsAppearFourPerBeatUpToTen) {
  struct Case {
    double t;
    std::size_t bars;
  };
  const Case cases[] = {{0.0, 0},  {0.2499, 0}, {0.25, 1},  {1.0, 4},  {1.99, 7},
                        {2.4, 9},  {2.5, 10},   {10.0, 10}, {31.9, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(recordSceneDraws(drawArcScene, c.t).size(), c.bars) << "t = " << c.t;
  }
}

TEST(ArcScene, BarsStandOnTheArcUnderTheTurningBase) {
  // The Y turn of the base is -3 / (t + 1): -2.4 at t = 0.25, -1 at t = 2, -3/32 at t = 31.
  struct Case {
    double t;
    double yTurn;
  };
  const Case cases[] = {{0.25, -2.4}, {1.0, -1.5}, {2.0, -1.0}, {31.0, -3.0 / 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const std::vector<RecordedDraw> draws = recordSceneDraws(drawArcScene, c.t);
    ASSERT_FALSE(draws.empty());
    for (std::size_t bar = 0; bar < draws.size(); ++bar) {
      const Mat4 model = draws[bar].matrix("modelMat");
      const Mat4 expected = barModel(c.t, c.yTurn, static_cast<int>(bar));
      for (int e = 0; e < 16; ++e) EXPECT_NEAR(model.m[e], expected.m[e], 1e-6f) << bar << ", " << e;
    }
  }
}

TEST(ArcScene, AtBeatOneTheFourBarsPointOutAtMinus50To20Degrees) {
  // Undo the base Rz(0.1 sin 1.1) Ry(-1.5) on the bar's centre: it lies in the XY plane at the
  // radius r and the bar's angle.
  const double t = 1.0;
  const std::vector<RecordedDraw> draws = recordSceneDraws(drawArcScene, t);
  ASSERT_EQ(draws.size(), 4u);
  const double alpha = std::sin(1.1) * 0.1;
  const double beta = -3.0 / (t + 1.0);
  for (int bar = 0; bar < 4; ++bar) {
    const Mat4 model = draws[bar].matrix("modelMat");
    // Rz(-alpha), then Ry(-beta), of the translation column.
    const double x0 = model.m[3], y0 = model.m[7], z0 = model.m[11];
    const double x1 = std::cos(alpha) * x0 + std::sin(alpha) * y0;
    const double y1 = -std::sin(alpha) * x0 + std::cos(alpha) * y0;
    const double x2 = std::cos(beta) * x1 - std::sin(beta) * z0;
    const double z2 = std::sin(beta) * x1 + std::cos(beta) * z0;
    EXPECT_NEAR(z2, 0.0, 1e-5) << bar;
    EXPECT_NEAR(std::hypot(x2, y1), std::sin(0.3) * 0.1 + 3.0, 1e-5) << bar;
    EXPECT_NEAR(std::atan2(y1, x2) * 180 / pi, -50.0 + 10 * bar, 1e-4) << bar;
  }
}

TEST(ArcScene, TheGreenHighlightRunsAlongTheArc) {
  // At whole beats the highlight sits on bar 0: w about 1.2 there, falling off along the arc.
  const std::vector<RecordedDraw> atBeatOne = recordSceneDraws(drawArcScene, 1.0);
  ASSERT_EQ(atBeatOne.size(), 4u);
  const Vec4 first = atBeatOne[0].vec4("materialAmb");
  EXPECT_NEAR(first.x, 0.12f, 1e-5f);
  EXPECT_NEAR(first.y, 1.08f, 1e-5f);
  EXPECT_NEAR(first.z, 0.48f, 1e-5f);
  for (int bar = 1; bar < 4; ++bar) {
    EXPECT_LT(atBeatOne[bar].vec4("materialAmb").y, atBeatOne[bar - 1].vec4("materialAmb").y);
  }
  for (double t : {2.7, 17.3}) {
    const std::vector<RecordedDraw> draws = recordSceneDraws(drawArcScene, t);
    ASSERT_EQ(draws.size(), 10u);
    for (int bar = 0; bar < 10; ++bar) {
      const float w = highlight(t, bar);
      const Vec4 ambient = draws[bar].vec4("materialAmb");
      EXPECT_EQ(ambient.x, static_cast<float>(w * 0.1)) << t << ", " << bar;
      EXPECT_EQ(ambient.y, static_cast<float>(w * 0.9)) << t << ", " << bar;
      EXPECT_EQ(ambient.z, static_cast<float>(w * 0.4)) << t << ", " << bar;
    }
  }
}

}  // namespace
