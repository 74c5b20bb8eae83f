// Cylinder field: 31 x 31 columns riding a ring wave, lit by the colour pattern of the 8-beat
// bar, under a base whose tilt and spin also come from the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "scenes/scenes.h"
#include "support/draw_recorder.h"

namespace {

// Per bar: tilt (radians), spin (radians per beat).
const double tilts[8] = {0, 0, 0, -0.2, 0.2, -0.2, 0.3, -0.2};
const double spins[8] = {0.15, 0.15, 0.15, -0.15, 0.1, -0.1, 0.15, -0.15};

struct Cell {
  float h;  // column centre height
  float m;  // brightness, clamped at 0
};

// The cell (i, j) at time t in bar k, written out per pattern:
// m0 = pow(sin(a) / 2 + 1/2, e), m = m0 (1 - 1 / ((t - 8) / 10 + 1)), h = sin(1.5 d - t) g1.
Cell cell(int k, int i, int j, double t) {
  const double d = static_cast<float>(std::sqrt(static_cast<double>(i * i + j * j)));
  const double g1 = 1 - 1 / (t * 0.1 + 1);
  const float h = static_cast<float>(std::sin(d * 1.5 - t) * g1);
  double a = 0;
  int e = 16;
  switch (k) {
    case 0:
    case 3:  // rings
      a = d - t;
      break;
    case 1:  // stripes along X
      a = i * 0.25 - t * 2;
      break;
    case 2:  // stripes along Z
      a = j * 0.25 - t * 2;
      break;
    case 4: {  // turning stripes: cos and sin of float t, products j c and i s in float
      const float tf = static_cast<float>(t);
      const float c = static_cast<float>(std::cos(static_cast<double>(tf)));
      const float s = static_cast<float>(std::sin(static_cast<double>(tf)));
      const float jc = static_cast<float>(j) * c;
      const float is = static_cast<float>(i) * s;
      a = jc * 0.5 + is * 0.5 - t * 2;
      break;
    }
    case 5:  // fast rings
      a = d * 0.5 - t * 4;
      e = 32;
      break;
    case 6:  // light by height
      a = static_cast<double>(h) * 2.5;
      e = 32;
      break;
    case 7: {  // interference
      const double p = static_cast<double>(h) * 0.2;
      const double q = i * 0.2;
      a = std::sin(std::sin(q - t) + (p + t)) * std::sin(std::sin(p - t) + (q + t)) * 4;
      e = 32;
      break;
    }
  }
  const float m0 = static_cast<float>(std::pow(std::sin(a) * 0.5 + 0.5, e));
  float m = static_cast<float>(m0 * (1 - 1 / ((t - 8) * 0.1 + 1)));
  if (m < 0) m = 0;
  return {h, m};
}

Mat4 base(double tilt, double yAngle) {
  return Mat4::identity()
      .product(Mat4::translation(0.0f, -2.0f, -10.0f))
      .product(Mat4::rotationX(static_cast<float>(tilt + 1.0)))
      .product(Mat4::rotationY(static_cast<float>(yAngle)));
}

Mat4 column(const Mat4& sceneBase, int i, int j, float h) {
  return sceneBase.product(Mat4::translation(static_cast<float>(i), h, static_cast<float>(j)))
      .product(Mat4::scaling(0.5f, 2.5f, 0.5f));
}

TEST(CylinderFieldScene, AtTimeZeroTheFieldIsFlatAndUnlit) {
  const std::vector<RecordedDraw> draws = recordSceneDraws(drawCylinderFieldScene, 0.0);
  ASSERT_EQ(draws.size(), 961u);
  const Mat4 sceneBase = base(0.0, 1.0);
  for (int i = -15; i <= 15; ++i) {
    for (int j = -15; j <= 15; ++j) {
      const RecordedDraw& draw = draws[(i + 15) * 31 + (j + 15)];
      const Mat4 model = draw.matrix("modelMat");
      const Mat4 expected = column(sceneBase, i, j, 0.0f);
      for (int e = 0; e < 16; ++e) ASSERT_EQ(model.m[e], expected.m[e]) << i << ", " << j;
      const Vec4 ambient = draw.vec4("materialAmb");
      ASSERT_EQ(ambient.x, 0.1f);
      ASSERT_EQ(ambient.y, 0.1f);
      ASSERT_EQ(ambient.z, 0.1f);
    }
  }
}

TEST(CylinderFieldScene, EachBarLightsTheFieldWithItsPatternUnderItsTiltAndSpin) {
  struct Case {
    double t;
    int bar;
  };
  // Bar 0 lies wholly before the light fades in at t = 8.
  const Case cases[] = {{4.5, 0}, {10.0, 1}, {19.3, 2}, {28.6, 3}, {36.2, 4},
                        {37.7, 4}, {45.1, 5}, {53.4, 6}, {61.8, 7}, {63.9, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t = " << c.t << ", bar " << c.bar);
    const std::vector<RecordedDraw> draws = recordSceneDraws(drawCylinderFieldScene, c.t);
    ASSERT_EQ(draws.size(), 961u);
    const Mat4 sceneBase = base(tilts[c.bar], spins[c.bar] * c.t + 1.0);
    float brightest = 0;
    for (int i = -15; i <= 15; ++i) {
      for (int j = -15; j <= 15; ++j) {
        SCOPED_TRACE(testing::Message() << "cell (" << i << ", " << j << ")");
        const RecordedDraw& draw = draws[(i + 15) * 31 + (j + 15)];
        const Cell expected = cell(c.bar, i, j, c.t);
        brightest = std::max(brightest, expected.m);
        const Vec4 ambient = draw.vec4("materialAmb");
        ASSERT_EQ(ambient.x, static_cast<float>(expected.m * 0.9 + 0.1));
        ASSERT_EQ(ambient.y, static_cast<float>(expected.m * 0.5 + 0.1));
        ASSERT_EQ(ambient.z, static_cast<float>(expected.m * 0.3 + 0.1));
        const Mat4 model = draw.matrix("modelMat");
        const Mat4 expectedModel = column(sceneBase, i, j, expected.h);
        for (int e = 0; e < 16; ++e) ASSERT_NEAR(model.m[e], expectedModel.m[e], 2e-5f) << e;
      }
    }
    if (c.bar > 0) {
      EXPECT_GT(brightest, 0.1f);  // the pattern is really lit
    }
  }
}

}  // namespace
