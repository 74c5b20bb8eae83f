// Spiral chains: sixteen arms of sixteen links, each link 0.7 times its parent, shifted and
// twisted by the frame's phase x = (t + 2 trunc(t / 8)) 355/113, with a pulse along the arm.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scenes/scenes.h"
#include "support/draw_recorder.h"

namespace {

constexpr int arms = 16;
constexpr int links = 16;

// A link on `parent` for phase x, multiplied on one by one: T(sin 0.1x, sin 0.071x, sin 0.041x)
// times 2s with s = 0.01x + 0.2, then the twist a = 0.04x + 0.4 about X, Y and Z, then 0.7.
Mat4 withLink(const Mat4& parent, double x) {
  const float s = static_cast<float>(x * 0.01 + 0.2);
  const float a = static_cast<float>(x * 0.04 + 0.4);
  return parent.product(Mat4::translation(static_cast<float>(std::sin(x * 0.1) * 2 * s),
                           static_cast<float>(std::sin(x * 0.071) * 2 * s),
                           static_cast<float>(std::sin(x * 0.041) * 2 * s)))
      .product(Mat4::rotationX(a))
      .product(Mat4::rotationY(a))
      .product(Mat4::rotationZ(a))
      .product(Mat4::scaling(0.7f, 0.7f, 0.7f));
}

// Arm k's base: T(-1, 0, 0) turned k times by 86, 66, 76 degrees about X, Y, Z.
Mat4 armBase(int arm) {
  Mat4 base = Mat4::translation(-1.0f, 0.0f, 0.0f);
  for (int k = 0; k < arm; ++k) {
    base = base.product(Mat4::rotationX(86.0f, degrees))
               .product(Mat4::rotationY(66.0f, degrees))
               .product(Mat4::rotationZ(76.0f, degrees));
  }
  return base;
}

// Ambient of the link at depth + 1 = d: pulse p = 1.4 (sin(d - x 355/133 / 2) / 2 + 1/2)^8.
Vec4 linkAmbient(int d, double x) {
  const double wave = std::sin(d - x * 355.0 / 133.0 * 0.5) * 0.5 + 0.5;
  const float p = static_cast<float>(std::pow(wave, 8) * 1.4);
  return Vec4{static_cast<float>(p * 0.1 + 0.1), static_cast<float>(p * 0.4 + 0.1),
              static_cast<float>(p * 0.9 + 0.1), 0.0f};
}

void expectSameMatrix(const Mat4& actual, const Mat4& expected) {
  for (int e = 0; e < 16; ++e) EXPECT_EQ(actual.m[e], expected.m[e]) << "element " << e;
}

void expectSameColour(const Vec4& actual, const Vec4& expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
  EXPECT_EQ(actual.w, 0.0f);
}

float columnLength(const Mat4& m, int c) {
  return std::sqrt(m.m[c] * m.m[c] + m.m[4 + c] * m.m[4 + c] + m.m[8 + c] * m.m[8 + c]);
}

TEST(SpiralChainsScene, FirstLinksFollowThePhaseAndItsJumpAtEveryBar) {
  struct Case {
    double t;
    double x;
  };
  const double beat = 355.0 / 113.0;
  const Case cases[] = {
      {0.0, 0.0},
      {1.0, beat},
      {7.999, 7.999 * beat},       // about 25.13
      {8.0, 10.0 * beat},          // about 31.42: two beats' jump
      {17.0, 21.0 * beat},
      {31.5, 37.5 * beat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const std::vector<RecordedDraw> draws = recordSceneDraws(drawSpiralChainsScene, c.t);
    ASSERT_EQ(draws.size(), 256u);
    // Arms 0 and 1: first and second link.
    for (int arm : {0, 1}) {
      const Mat4 first = withLink(armBase(arm), c.x);
      expectSameMatrix(draws[arm * links].matrix("modelMat"), first);
      expectSameMatrix(draws[arm * links + 1].matrix("modelMat"), withLink(first, c.x));
      expectSameColour(draws[arm * links].vec4("materialAmb"), linkAmbient(1, c.x));
      expectSameColour(draws[arm * links + 1].vec4("materialAmb"), linkAmbient(2, c.x));
    }
  }
}

TEST(SpiralChainsScene, AtTimeZeroEveryArmCollapsesIntoNestedCylindersAroundItsStart) {
  const std::vector<RecordedDraw> draws = recordSceneDraws(drawSpiralChainsScene, 0.0);
  ASSERT_EQ(draws.size(), 256u);
  for (int arm = 0; arm < arms; ++arm) {
    for (int depth = 0; depth < links; ++depth) {
      SCOPED_TRACE(testing::Message() << "arm " << arm << " depth " << depth);
      const RecordedDraw& draw = draws[arm * links + depth];
      const Mat4 model = draw.matrix("modelMat");
      EXPECT_EQ(model.m[3], -1.0f);
      EXPECT_EQ(model.m[7], 0.0f);
      EXPECT_EQ(model.m[11], 0.0f);
      EXPECT_NEAR(columnLength(model, 0) / std::pow(0.7, depth + 1), 1.0, 1e-5);
      // Pulse 1.4 (0.5 + 0.5 sin d)^8 for d = depth + 1.
      const float p = static_cast<float>(1.4 * std::pow(0.5 + 0.5 * std::sin(depth + 1.0), 8));
      const Vec4 ambient = draw.vec4("materialAmb");
      EXPECT_EQ(ambient.x, static_cast<float>(p * 0.1 + 0.1));
      EXPECT_EQ(ambient.y, static_cast<float>(p * 0.4 + 0.1));
      EXPECT_EQ(ambient.z, static_cast<float>(p * 0.9 + 0.1));
    }
  }
}

TEST(SpiralChainsScene, EveryArmRunsFromDepthZeroToFifteenAndStopsThere) {
  // The link of depth k is scaled by 0.7^(k+1) of its arm's base; 16 links then the next arm.
  for (double t : {5.3, 13.3, 30.0}) {
    SCOPED_TRACE(t);
    const std::vector<RecordedDraw> draws = recordSceneDraws(drawSpiralChainsScene, t);
    ASSERT_EQ(draws.size(), 256u);
    for (std::size_t k = 0; k < draws.size(); ++k) {
      const double expected = std::pow(0.7, static_cast<int>(k % links) + 1);
      EXPECT_NEAR(columnLength(draws[k].matrix("modelMat"), 1) / expected, 1.0, 1e-4) << "draw " << k;
    }
  }
}

}  // namespace
