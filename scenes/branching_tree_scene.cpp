// Branching tree: every node shifts, turns and shrinks its parent's frame and forks where its
// running number passes a branch row. 455 nodes; the 427 of depths 10 to 15 are drawn, in
// traversal order. A warm glow travels through the levels, single nodes flash blue.
#include <cmath>

#include "scenes/branching_tree.h"
#include "scenes/scene_frame.h"
#include "scenes/scenes.h"

namespace {
constexpr float nodeScale = 0.95f;

// Extra children: tried in this order after the first child; a node passing the test turns its
// own frame by X, then Y, then Z (radians) and, below the last level, grows one more child.
// The turns accumulate over the rows a node passes.
struct BranchRow {
  int divisor;
  float x;
  float y;
  float z;
};
constexpr BranchRow branchTable[] = {
    {7, 4.1f, 3.2f, 2.3f},
    {9, 2.1f, 3.2f, 1.3f},
    {5, 1.2f, 2.3f, 3.1f},
    {8, 0.3f, 0.2f, 0.1f},
};
}  // namespace

void drawTreeBranch(SceneFrame& frame, int depth, int& counter, double x) {
  MatrixStack& stack = frame.stack;
  const float y = static_cast<float>(x * 0.9);  // own phase, handed to the children
  const int d = depth + 1;
  const int n = ++counter;
  const float a = static_cast<float>(std::pow(std::sin(d + y * 0.5) * 0.5 + 0.5, 16) * 2);   // glow
  const float b = static_cast<float>(std::pow(std::sin(n + y * 0.5) * 0.5 + 0.5, 640) * 2);  // flash
  const float s = static_cast<float>(d * d * d * 0.001);  // spread, the cube in integers

  stack.push(stack.top());
  stack.multiply(Mat4::translation(static_cast<float>(std::sin(y * 0.1) * 2 * s),
                                   static_cast<float>(std::sin(y * 0.071) * 2 * s),
                                   static_cast<float>(std::sin(y * 0.041) * 2 * s)));
  stack.multiply(Mat4::rotationX(static_cast<float>(y * 0.02)));
  stack.multiply(Mat4::rotationY(static_cast<float>(y * 0.01)));
  stack.multiply(Mat4::rotationZ(static_cast<float>(y * 0.005)));
  stack.multiply(Mat4::scaling(nodeScale, nodeScale, nodeScale));
  frame.mesh.ambient = materialColour(0.1 * b + 0.9 * a + 0.05, 0.4 * b + 0.4 * a + 0.05,
                                      0.9 * b + 0.3 * a + 0.05);
  if (d > treeFirstDrawnDepth) drawTop(frame);

  if (d < treeLevels) drawTreeBranch(frame, d, counter, y);
  for (const BranchRow& row : branchTable) {
    if (n % row.divisor != 0) continue;
    stack.multiply(Mat4::rotationX(row.x));
    stack.multiply(Mat4::rotationY(row.y));
    stack.multiply(Mat4::rotationZ(row.z));
    if (d < treeLevels) drawTreeBranch(frame, d, counter, y);
  }
  stack.pop();
}

void drawBranchingTreeScene(double t, InstanceSink& out) {
  SceneFrame frame(out, 8, greyMaterial);
  int counter = 0;
  drawTreeBranch(frame, 0, counter, t * 355 / 113);
}
