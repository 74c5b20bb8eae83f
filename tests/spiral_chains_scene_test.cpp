// Spiral chains: sixteen arms from (-1, 0, 0), each a chain of sixteen links, every link the same
// shift, twist and 0.7 scale on its parent; the phase x = (t + 2 trunc(t / 8)) 355/113 drives
// shift and twist, a pulse 1.4 (sin(d - x 355/266) / 2 + 1/2)^8 colours link d = depth + 1.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/scenes.h"
#include "support/scene_recording.h"

namespace {

constexpr int arms = 16;
constexpr int links = 16;

const MeshInstance& link(const RecordedScene& scene, int arm, int depth) {
  return scene.instances[static_cast<std::size_t>(arm * links + depth)];
}

TEST(SpiralChainsScene, AtTimeZeroEveryArmIsSixteenNestedLinksAtItsStart) {
  // x = 0: no shift (sin 0 = 0), so every link is centred on (-1, 0, 0); link depth k is scaled
  // by 0.7^(k+1) and twisted by 0.4 rad about X, Y and Z per level.
  const RecordedScene scene = recordScene(drawSpiralChainsScene, 0.0);
  ASSERT_EQ(scene.instances.size(), 256u);
  for (int arm = 0; arm < arms; ++arm) {
    for (int depth = 0; depth < links; ++depth) {
      SCOPED_TRACE(testing::Message() << "arm " << arm << " depth " << depth);
      const Mat4& model = link(scene, arm, depth).model;
      const Vec3d origin = originOf(model);
      EXPECT_NEAR(origin.x, -1.0, 1e-6);
      EXPECT_NEAR(origin.y, 0.0, 1e-6);
      EXPECT_NEAR(origin.z, 0.0, 1e-6);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(length(axisOf(model, axis)) / std::pow(0.7, depth + 1), 1.0, 1e-5);
      }
    }
  }
  // Arm 0, first link: Rx(0.4) Ry(0.4) Rz(0.4) scaled by 0.7; its m[0] is 0.7 cos 0.4 cos 0.4
  // = 0.7 * 0.921061^2 = 0.593847.
  EXPECT_NEAR(link(scene, 0, 0).model.m[0], 0.593847, 1e-6);
}

TEST(SpiralChainsScene, ThePulseRunsAlongEveryArm) {
  // p = 1.4 (0.5 + 0.5 sin(d - x 355/133 / 2))^8, ambient (0.1 p + 0.1, 0.4 p + 0.1, 0.9 p + 0.1),
  // the same on every arm:
  //   t = 0, x = 0:
  //     d = 1: sin 1 = 0.841471, 0.920735^8 = 0.516510, p = 0.723115
  //     d = 2: sin 2 = 0.909297, 0.954649^8 = 0.689841, p = 0.965777
  //     d = 5: sin 5 = -0.958924, 0.020538^8 = 3.2e-14, p ~ 0
  //     d = 14: sin 14 = 0.990607, 0.995304^8 = 0.963041, p = 1.348258
  //   t = 1, x = 355/113: x 355/133 / 2 = 4.192727
  //     d = 6: sin 1.807273 = 0.972170, 0.986085^8 = 0.893952, p = 1.251532
  //     d = 12: sin 7.807273 = 0.998909, 0.999455^8 = 0.995646, p = 1.393904
  //     d = 9: sin 4.807273 = -0.995502, p ~ 0
  struct Case {
    double t;
    int d;
    float r, g, b;
  };
  const Case cases[] = {
      {0.0, 1, 0.172311f, 0.389246f, 0.750803f},
      {0.0, 2, 0.196578f, 0.486311f, 0.969199f},
      {0.0, 5, 0.1f, 0.1f, 0.1f},
      {0.0, 14, 0.234826f, 0.639303f, 1.313432f},
      {1.0, 6, 0.225153f, 0.600613f, 1.226379f},
      {1.0, 12, 0.239390f, 0.657562f, 1.354514f},
      {1.0, 9, 0.1f, 0.1f, 0.1f},
  };
  for (const Case& c : cases) {
    const RecordedScene scene = recordScene(drawSpiralChainsScene, c.t);
    ASSERT_EQ(scene.instances.size(), 256u);
    for (int arm = 0; arm < arms; ++arm) {
      SCOPED_TRACE(testing::Message() << "t " << c.t << " d " << c.d << " arm " << arm);
      const Vec4& ambient = link(scene, arm, c.d - 1).ambient;
      EXPECT_NEAR(ambient.x, c.r, 1e-6);
      EXPECT_NEAR(ambient.y, c.g, 1e-6);
      EXPECT_NEAR(ambient.z, c.b, 1e-6);
    }
  }
}

TEST(SpiralChainsScene, TheFirstLinkFollowsThePhaseAndJumpsAtTheBar) {
  // Arm 0's first link is shifted from (-1, 0, 0) by 2s (sin 0.1x, sin 0.071x, sin 0.041x),
  // s = 0.01x + 0.2, and twisted by a = 0.04x + 0.4 about X, Y and Z: m[0] = 0.7 cos^2 a.
  //   t = 1: x = 355/113 = 3.141593, s = 0.231416: (-0.856977, 0.102382, 0.059450);
  //          a = 0.525664, cos a = 0.864991: m[0] = 0.523747
  //   t = 7.999: x = 25.129602, s = 0.451296: (-0.469240, 0.882117, 0.773937);
  //          a = 1.405184, cos a = 0.164856: m[0] = 0.019024
  //   t = 8: x = 10 * 355/113 = 31.415929 (two beats' jump), s = 0.514159:
  //          sin 3.1415929 ~ -2.7e-7, so (-1.000000, 0.812531, 0.987488);
  //          a = 1.656637, cos a = -0.085735: m[0] = 0.005145
  struct Case {
    double t;
    Vec3d origin;
    double m0;
  };
  const Case cases[] = {
      {1.0, {-0.856977, 0.102382, 0.059450}, 0.523747},
      {7.999, {-0.469240, 0.882117, 0.773937}, 0.019024},
      {8.0, {-1.000000, 0.812531, 0.987488}, 0.005145},
  };
  for (const Case& c : cases) {
    const Mat4 model = link(recordScene(drawSpiralChainsScene, c.t), 0, 0).model;
    const Vec3d origin = originOf(model);
    EXPECT_NEAR(origin.x, c.origin.x, 2e-6) << c.t;
    EXPECT_NEAR(origin.y, c.origin.y, 2e-6) << c.t;
    EXPECT_NEAR(origin.z, c.origin.z, 2e-6) << c.t;
    EXPECT_NEAR(model.m[0], c.m0, 1e-6) << c.t;
  }
}

TEST(SpiralChainsScene, TheShapeMovesSmoothlyWithinABarAndJumpsAtItsStart) {
  // Within a bar x moves 355/113 per beat; at t = 8, 16 and 24 it jumps by 2 * 355/113.
  auto largestMove = [](double t0, double t1) {
    const RecordedScene a = recordScene(drawSpiralChainsScene, t0);
    const RecordedScene b = recordScene(drawSpiralChainsScene, t1);
    double largest = 0;
    for (std::size_t k = 0; k < a.instances.size(); ++k) {
      largest = std::max(largest, length(originOf(a.instances[k].model) - originOf(b.instances[k].model)));
    }
    return largest;
  };
  for (double bar : {8.0, 16.0, 24.0}) {
    EXPECT_LT(largestMove(bar - 0.002, bar - 0.001), 0.01) << bar;
    EXPECT_LT(largestMove(bar, bar + 0.001), 0.01) << bar;
    EXPECT_GT(largestMove(bar - 0.001, bar), 0.1) << bar;
  }
}

TEST(SpiralChainsScene, EveryLinkIsTheSameStepOnItsParentAndArmsTurnAboutTheStart) {
  for (double t : {0.0, 5.3, 13.3, 30.0}) {
    SCOPED_TRACE(t);
    const RecordedScene scene = recordScene(drawSpiralChainsScene, t);
    ASSERT_EQ(scene.instances.size(), 256u);
    const Vec3d start{-1, 0, 0};
    for (int arm = 0; arm < arms; ++arm) {
      // The step from link 0 to link 1 carries every link to the next.
      const Mat4 step = Mat4::inverse(link(scene, arm, 0).model).product(link(scene, arm, 1).model);
      for (int depth = 1; depth + 1 < links; ++depth) {
        const Mat4 next = link(scene, arm, depth).model.product(step);
        for (int e = 0; e < 16; ++e) {
          ASSERT_NEAR(link(scene, arm, depth + 1).model.m[e], next.m[e], 1e-5)
              << "arm " << arm << " depth " << depth << " element " << e;
        }
      }
      // Arms are turned copies of arm 0 about the common start: same distances, same colours.
      for (int depth = 0; depth < links; ++depth) {
        const MeshInstance& a = link(scene, 0, depth);
        const MeshInstance& b = link(scene, arm, depth);
        ASSERT_NEAR(length(originOf(b.model) - start), length(originOf(a.model) - start), 1e-5)
            << "arm " << arm << " depth " << depth;
        ASSERT_EQ(b.ambient.x, a.ambient.x);
        ASSERT_EQ(b.ambient.z, a.ambient.z);
      }
    }
  }
}

TEST(SpiralChainsScene, EachArmTurnsByTheFixedArmTurn) {
  // Arm k starts from the base turned k times by Rx(86) Ry(66) Rz(76) degrees, whose first row
  // is (cos 66 cos 76, -cos 66 sin 76, sin 66) = (0.098398, -0.394655, 0.913545): row 0 of arm
  // k + 1's first link is that row times the rows of arm k's first link.
  const double turnRow[3] = {0.098398, -0.394655, 0.913545};
  for (double t : {0.0, 21.0}) {
    const RecordedScene scene = recordScene(drawSpiralChainsScene, t);
    for (int arm = 0; arm + 1 < arms; ++arm) {
      const Mat4& a = link(scene, arm, 0).model;
      const Mat4& b = link(scene, arm + 1, 0).model;
      for (int c = 0; c < 3; ++c) {
        const double expected = turnRow[0] * a.m[c] + turnRow[1] * a.m[4 + c] + turnRow[2] * a.m[8 + c];
        EXPECT_NEAR(b.m[c], expected, 2e-6) << "t " << t << " arm " << arm + 1 << " column " << c;
      }
    }
  }
}

}  // namespace
