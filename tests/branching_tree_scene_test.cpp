// Branching tree: 455 nodes numbered in pre-order by one shared counter, each shifting, turning
// and scaling its parent's frame by 0.95 and forking where its number passes n % 7, 9, 5 or 8;
// the 427 nodes of depths 10 to 15 are drawn, in traversal order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scenes/branching_tree.h"
#include "scenes/scenes.h"
#include "support/scene_recording.h"

namespace {

// Depth of a drawn node from its scale 0.95^(depth + 1); rotations keep the axis lengths.
int depthOf(const MeshInstance& node) {
  return static_cast<int>(std::lround(std::log(length(axisOf(node.model, 0))) / std::log(0.95))) - 1;
}

TEST(BranchingTreeScene, EveryCallVisits455NodesAndLeavesTheStackAsFound) {
  for (double t : {0.0, 17.25}) {
    SCOPED_TRACE(t);
    CollectingSink sink;
    int counter = 0;
    {
      SceneFrame frame(sink, 8, greyMaterial);
      drawTreeBranch(frame, 0, counter, t * 355 / 113);
      EXPECT_EQ(frame.stack.size(), 1u);
    }
    EXPECT_EQ(counter, 455);
    EXPECT_EQ(sink.scene.instances.size(), 427u);
  }
}

TEST(BranchingTreeScene, DrawsTheOuterSixLevelsWithTheirNodeCounts) {
  // Nodes per depth 10 .. 15: 17, 27, 42, 61, 109, 171 (427 of the 455).
  const int perDepth[6] = {17, 27, 42, 61, 109, 171};
  for (double t : {0.0, 17.25}) {
    SCOPED_TRACE(t);
    const RecordedScene scene = recordScene(drawBranchingTreeScene, t);
    ASSERT_EQ(scene.instances.size(), 427u);
    int counted[6] = {};
    for (const MeshInstance& node : scene.instances) {
      const int depth = depthOf(node);
      ASSERT_GE(depth, 10);
      ASSERT_LE(depth, 15);
      ++counted[depth - 10];
    }
    for (int k = 0; k < 6; ++k) EXPECT_EQ(counted[k], perDepth[k]) << "depth " << k + 10;
  }
}

TEST(BranchingTreeScene, TheFirstDrawnNodesComeInTraversalOrder) {
  // Nodes 1 .. 16 are the first path (node n at depth n - 1); 11 .. 16 are drawn. Then, going
  // back up: 16 % 8 = 0 turns but has no child; 15 % 5 = 0: node 17 at depth 15; 14 % 7 = 0:
  // node 18 at depth 14, its children 19 and (18 % 9 = 0) 20 at depth 15; 13, 12 and 11 pass no
  // test; 10 % 5 = 0 (depth 9): node 21 at depth 10 and its first path 22 .. 26, then 25 % 5:
  // 27; 24 % 8: 28 at depth 14 with 29 and (28 % 7) 30; 21 % 7: 31 at depth 11, 32, 33, ...
  const int depths[] = {10, 11, 12, 13, 14, 15, 15, 14, 15, 15,   // nodes 11 .. 20
                        10, 11, 12, 13, 14, 15, 15, 14, 15, 15,   // nodes 21 .. 30
                        11, 12, 13};                              // nodes 31 .. 33
  const RecordedScene scene = recordScene(drawBranchingTreeScene, 0.0);
  ASSERT_GE(scene.instances.size(), std::size(depths));
  for (std::size_t k = 0; k < std::size(depths); ++k) {
    EXPECT_EQ(depthOf(scene.instances[k]), depths[k]) << "node " << k + 11;
  }
}

TEST(BranchingTreeScene, AtTimeZeroNodesSitAtTheOriginTurnedOnlyByTheBranchRows) {
  // Every phase is 0: no shift, no per-level turn. Nodes 11 .. 16 are plain scalings
  // 0.95^(n); node 17 carries node 15's turn Rx(1.2) Ry(2.3) Rz(3.1), so its m[0] is
  // 0.95^16 cos 2.3 cos 3.1 = 0.440127 * -0.666276 * -0.999135 = 0.292992; node 18 carries node
  // 14's Rx(4.1) Ry(3.2) Rz(2.3): 0.95^15 cos 3.2 cos 2.3 = 0.308153.
  const RecordedScene scene = recordScene(drawBranchingTreeScene, 0.0);
  for (const MeshInstance& node : scene.instances) {
    ASSERT_LT(length(originOf(node.model)), 1e-6);
  }
  for (int n = 11; n <= 16; ++n) {
    const Mat4& model = scene.instances[static_cast<std::size_t>(n - 11)].model;
    const float scale = static_cast<float>(std::pow(0.95, n));
    for (int e = 0; e < 16; ++e) {
      const double expected = e == 15 ? 1.0 : (e % 5 == 0 ? scale : 0.0);
      EXPECT_NEAR(model.m[e], expected, 1e-6) << "node " << n << " element " << e;
    }
  }
  EXPECT_NEAR(scene.instances[6].model.m[0], 0.292992, 1e-6);
  EXPECT_NEAR(scene.instances[7].model.m[0], 0.308153, 1e-6);
}

TEST(BranchingTreeScene, GlowByLevelAndFlashByNodeNumber) {
  // t = 0: glow A = 2 (0.5 + 0.5 sin d)^16, flash B = 2 (0.5 + 0.5 sin n)^640, ambient
  // (0.1 B + 0.9 A + 0.05, 0.4 B + 0.4 A + 0.05, 0.9 B + 0.3 A + 0.05).
  //   node 11, d = 11: sin 11 = -0.999990: A = B = 0, (0.05, 0.05, 0.05)
  //   node 14, d = 14: sin 14 = 0.990607: A = 2 * 0.995304^16 = 1.854897,
  //                    B = 2 * 0.995304^640 = 0.098315
  //   node 16, d = 16: sin 16 = -0.287903: A = 2 * 0.356048^16 = 1.3e-7, B = 0
  //   node 33, d = 14: A = 1.854897; sin 33 = 0.999912: B = 2 * 0.999956^640 = 1.944377
  struct Case {
    int node;
    double r, g, b;
  };
  const Case cases[] = {
      {11, 0.05, 0.05, 0.05},
      {14, 1.729239, 0.831285, 0.694953},
      {16, 0.05, 0.05, 0.05},
      {33, 1.913845, 1.569710, 2.356409},
  };
  const RecordedScene scene = recordScene(drawBranchingTreeScene, 0.0);
  for (const Case& c : cases) {
    const Vec4& ambient = scene.instances[static_cast<std::size_t>(c.node - 11)].ambient;
    EXPECT_NEAR(ambient.x, c.r, 2e-6) << "node " << c.node;
    EXPECT_NEAR(ambient.y, c.g, 2e-6) << "node " << c.node;
    EXPECT_NEAR(ambient.z, c.b, 2e-6) << "node " << c.node;
  }
}

TEST(BranchingTreeScene, TheCrownSpreadsWithinItsBoundAndMovesSmoothly) {
  // A level d shifts by at most 2 sqrt 3 d^3 / 1000 in its parent's frame, scaled by
  // 0.95^(d - 1): the sum over d = 1 .. 16 is 34.639.
  for (double t : {3.5, 17.25, 31.9}) {
    SCOPED_TRACE(t);
    const RecordedScene a = recordScene(drawBranchingTreeScene, t);
    const RecordedScene b = recordScene(drawBranchingTreeScene, t + 0.001);
    double spread = 0;
    for (std::size_t k = 0; k < a.instances.size(); ++k) {
      const Vec3d p = originOf(a.instances[k].model);
      spread = std::max(spread, length(p));
      ASSERT_LT(length(originOf(b.instances[k].model) - p), 0.01) << "instance " << k;
    }
    EXPECT_LT(spread, 34.639);
    EXPECT_GT(spread, 0.1);  // the outer levels have moved off the origin
  }
}

}  // namespace
