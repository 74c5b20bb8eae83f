// Branching tree: 455 nodes numbered in pre-order by one shared counter, forking where the number
// passes 7, 9, 5 or 8; the 427 nodes of depths 10 to 15 are drawn in traversal order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/programs.h"
#include "scenes/branching_tree.h"
#include "scenes/scenes.h"
#include "support/draw_recorder.h"

namespace {

struct Node {
  int number;      // 1-based, pre-order
  int depth;
  int parent;      // 0 for the root
  int childIndex;  // 0 = first child, 1 = second, ...
  Mat4 turn;       // the branch turns taken on the way from the root, in order
};

struct BranchTurn {
  int divisor;
  float x, y, z;  // radians about X, then Y, then Z
};
constexpr BranchTurn branchTurns[] = {
    {7, 4.1f, 3.2f, 2.3f}, {9, 2.1f, 3.2f, 1.3f}, {5, 1.2f, 2.3f, 3.1f}, {8, 0.3f, 0.2f, 0.1f}};

// The tree's shape alone: a node's first child, then, for every row whose divisor divides the
// node's number, the row's turn and (above depth 15) one more child in the turned frame.
void grow(std::vector<Node>& nodes, int depth, int parent, int childIndex, Mat4 turn) {
  const int number = static_cast<int>(nodes.size()) + 1;
  nodes.push_back({number, depth, parent, childIndex, turn});
  if (depth == 15) return;
  int children = 0;
  grow(nodes, depth + 1, number, children++, turn);
  for (const BranchTurn& row : branchTurns) {
    if (number % row.divisor != 0) continue;
    turn = turn.product(Mat4::rotationX(row.x))
               .product(Mat4::rotationY(row.y))
               .product(Mat4::rotationZ(row.z));
    grow(nodes, depth + 1, number, children++, turn);
  }
}

std::vector<Node> treeShape() {
  std::vector<Node> nodes;
  grow(nodes, 0, 0, 0, Mat4::identity());
  return nodes;
}

TEST(BranchingTreeScene, TheShapeHas455NodesWithTheseCountsPerDepth) {
  const std::vector<Node> nodes = treeShape();
  ASSERT_EQ(nodes.size(), 455u);
  const int perDepth[16] = {1, 1, 1, 1, 1, 2, 2, 4, 6, 9, 17, 27, 42, 61, 109, 171};
  int counted[16] = {};
  for (const Node& node : nodes) ++counted[node.depth];
  for (int depth = 0; depth < 16; ++depth) EXPECT_EQ(counted[depth], perDepth[depth]) << depth;
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(nodes[n - 1].depth, n - 1);  // the first path
  EXPECT_EQ(nodes[236].parent, 5);  // node 237 is node 5's second child
  EXPECT_EQ(nodes[236].childIndex, 1);
  EXPECT_EQ(nodes[15].depth, 15);  // node 16 passes n % 8 and has no child
}

TEST(BranchingTreeScene, TheSharedCounterEndsAt455) {
  static int counter;
  for (double t : {0.0, 17.25}) {
    counter = 0;
    recordSceneDraws(
        [](double x) {
          Mesh mesh(8);
          MatrixStack stack;
          stack.push(Mat4::identity());
          drawTreeBranch(stack, mesh, 0, counter, x);
          EXPECT_EQ(stack.size(), 1u);
        },
        t * 355 / 113);
    EXPECT_EQ(counter, 455) << t;
  }
}

TEST(BranchingTreeScene, DrawsTheOuterSixLevelsInTraversalOrder) {
  // At t = 0 every phase is 0: no shift and no per-level turn, so a node of depth k is the
  // origin-centred cylinder scaled by 0.95^(k+1) and turned by the branch turns above it. Its
  // ambient is glow A = 2 (sin(d) / 2 + 1/2)^16 and flash B = 2 (sin(n) / 2 + 1/2)^640 mixed as
  // (0.1 B + 0.9 A + 0.05, 0.4 B + 0.4 A + 0.05, 0.9 B + 0.3 A + 0.05), d = k + 1.
  std::vector<Node> drawn;
  for (const Node& node : treeShape()) {
    if (node.depth >= 10) drawn.push_back(node);
  }
  ASSERT_EQ(drawn.size(), 427u);

  const std::vector<RecordedDraw> draws = recordSceneDraws(drawBranchingTreeScene, 0.0);
  ASSERT_EQ(draws.size(), drawn.size());
  int flashes = 0;
  for (std::size_t k = 0; k < draws.size(); ++k) {
    const Node& node = drawn[k];
    SCOPED_TRACE(testing::Message() << "node " << node.number << " depth " << node.depth);
    const Mat4 model = draws[k].matrix("modelMat");
    const double scale = std::pow(0.95, node.depth + 1);
    for (int e = 0; e < 16; ++e) {
      const double expected = e < 12 ? scale * node.turn.m[e] : node.turn.m[e];
      EXPECT_NEAR(model.m[e], expected, 1e-5) << "element " << e;
    }

    const int d = node.depth + 1;
    const float a = static_cast<float>(std::pow(std::sin(d) * 0.5 + 0.5, 16) * 2);
    const float b = static_cast<float>(std::pow(std::sin(node.number) * 0.5 + 0.5, 640) * 2);
    if (b > 1e-3f) ++flashes;
    const Vec4 ambient = draws[k].vec4("materialAmb");
    EXPECT_EQ(ambient.x, static_cast<float>(0.1 * b + 0.9 * a + 0.05));
    EXPECT_EQ(ambient.y, static_cast<float>(0.4 * b + 0.4 * a + 0.05));
    EXPECT_EQ(ambient.z, static_cast<float>(0.9 * b + 0.3 * a + 0.05));
  }
  EXPECT_GT(flashes, 5);  // enough flashing nodes that their numbers are checked
}

TEST(BranchingTreeScene, TheFirstDrawnNodeComposesElevenLevelsOfShiftTurnAndScale) {
  // Node 11 (depth 10) ends the first path's undrawn levels; no branch row has turned it yet.
  // Level k (d = k + 1) has the phase y_k = float(0.9 y_(k-1)), y_(-1) = t 355/113, and
  // multiplies T(sin(0.1y), sin(0.071y), sin(0.041y)) 2s with s = d^3 / 1000, then turns of
  // 0.02y, 0.01y, 0.005y about X, Y, Z, then the scale 0.95.
  for (double t : {3.5, 25.0}) {
    SCOPED_TRACE(t);
    Mat4 expected = Mat4::identity();
    double x = t * 355 / 113;
    for (int d = 1; d <= 11; ++d) {
      const float y = static_cast<float>(x * 0.9);
      const float s = static_cast<float>(d * d * d * 0.001);
      expected = expected
                     .product(Mat4::translation(static_cast<float>(std::sin(y * 0.1) * 2 * s),
                                                static_cast<float>(std::sin(y * 0.071) * 2 * s),
                                                static_cast<float>(std::sin(y * 0.041) * 2 * s)))
                     .product(Mat4::rotationX(static_cast<float>(y * 0.02)))
                     .product(Mat4::rotationY(static_cast<float>(y * 0.01)))
                     .product(Mat4::rotationZ(static_cast<float>(y * 0.005)))
                     .product(Mat4::scaling(0.95f, 0.95f, 0.95f));
      x = y;
    }
    const Mat4 model = recordSceneDraws(drawBranchingTreeScene, t).front().matrix("modelMat");
    for (int e = 0; e < 16; ++e) EXPECT_EQ(model.m[e], expected.m[e]) << "element " << e;
  }
}

}  // namespace
