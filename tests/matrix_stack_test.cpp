#include "math/matrix_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

bool sameBits(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

constexpr float kCos90 = -4.371139e-8f;  // cos of float(pi / 2)

TEST(MatrixStack, BaseEntryIsTheIdentity) {
  MatrixStack stack;
  stack.push(Mat4::identity());
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_TRUE(sameBits(stack.top(), Mat4::identity()));
}

TEST(MatrixStack, MultiplyComposesOnTheRightAndPopRestoresParent) {
  const Mat4 parent = Mat4::rotationZ(90, degrees);
  MatrixStack stack;
  stack.push(parent);
  stack.push(stack.top());
  stack.multiply(Mat4::translation(1, 0, 0));
  EXPECT_EQ(stack.size(), 2u);
  const float expected[16] = {kCos90, -1, 0, kCos90, 1, kCos90, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(stack.top().m[i], expected[i]) << "element " << i;
  stack.pop();
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_TRUE(sameBits(stack.top(), parent));
}

TEST(MatrixStack, LastMultipliedActsFirst) {
  MatrixStack stack;
  stack.push(Mat4::identity());
  stack.multiply(Mat4::translation(2, 0, 0));
  stack.multiply(Mat4::scaling(3, 3, 3));
  const Vec4 p = stack.top() * Vec4{1, 0, 0, 1};
  EXPECT_EQ(p.x, 5.0f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(p.w, 1.0f);
}

// Thousands of pushes of the top make the deque allocate many blocks and regrow its map; every
// entry keeps the value it was pushed with. The values are exact: entry i is
// scaling(2, 2, 2)·translation(i, 0, 0).
TEST(MatrixStack, PushOfTopSurvivesGrowth) {
  constexpr int kDepth = 5000;
  MatrixStack stack;
  stack.push(Mat4::scaling(2, 2, 2));
  for (int i = 1; i <= kDepth; ++i) {
    stack.push(stack.top());
    stack.multiply(Mat4::translation(1, 0, 0));
  }
  ASSERT_EQ(stack.size(), static_cast<std::size_t>(kDepth + 1));
  for (int i = kDepth; i >= 0; --i) {
    Mat4 expected = Mat4::scaling(2, 2, 2);
    expected.m[3] = 2.0f * static_cast<float>(i);
    ASSERT_TRUE(sameBits(stack.top(), expected)) << "entry " << i;
    if (i > 0) stack.pop();
  }
  EXPECT_EQ(stack.size(), 1u);
}

// The recursive scenes' pattern: each level pushes the top, multiplies, recurses while its own
// entry is on top, multiplies again (which only the later calls would inherit) and pops.
void nest(MatrixStack& stack, int level, int levels, std::size_t& deepest) {
  if (level == levels) {
    deepest = stack.size();
    return;
  }
  stack.push(stack.top());
  stack.multiply(Mat4::translation(0.1f * static_cast<float>(level), 1.5f, -0.3f));
  stack.multiply(Mat4::rotationY(17.0f * static_cast<float>(level), degrees));
  nest(stack, level + 1, levels, deepest);
  stack.multiply(Mat4::scaling(0.7f, 0.7f, 0.7f));
  stack.multiply(Mat4::rotationZ(0.4f));
  stack.pop();
}

TEST(MatrixStack, SixteenNestedLevelsLeaveBaseUnchanged) {
  const Mat4 base = Mat4::translation(0.1f, 0.2f, 0.3f).product(Mat4::rotationX(17, degrees));
  MatrixStack stack;
  stack.push(base);
  std::size_t deepest = 0;
  nest(stack, 0, 16, deepest);
  EXPECT_EQ(deepest, 17u);
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_TRUE(sameBits(stack.top(), base));
}

}  // namespace
