/*
 * Pins the float results of the vector helpers and of Mat4's constructors, products, inverse and
 * view matrix. The larger tests walk tables of named cases and hand matrices to two helpers that
 * compare all sixteen elements without tolerance. mat4_fma_test.cpp includes this source after
 * camera_test.cpp and compiles it for an FMA-capable CPU, so the same expected values must hold in
 * both builds, and a helper name added here must not clash with one in camera_test.cpp.
 */
#include "math/mat4.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Elements = std::array<float, 16>;

// cos of float(pi / 2): the float right angle is slightly above pi / 2.
constexpr float kCos90 = -4.371139e-8f;

// x·x = 1 + 2^-11 + 2^-24 is not a float: it rounds to 1 + 2^-11, so x·x - x·x is 0 with the
// products rounded and ±2^-24 when one of them is fused into the subtraction.
constexpr float kX = 1.0f + 0x1p-12f;

// Elements are listed row by row, so a translation's offsets stand at indices 3, 7 and 11. A list
// shorter than sixteen is filled up with zeros.
Mat4 fromElements(const Elements& e) {
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = e[i];
  return r;
}

// Exact float equality element by element (0 and -0 compare equal).
void expectElements(const Mat4& actual, const Elements& expected, const std::string& label) {
  // EXPECT rather than ASSERT lets one run list each wrong element. A NaN on either side fails, as
  // NaN equals nothing.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(actual.m[i], expected[i]) << label << ", element " << i;
}

void expectSameMatrix(const Mat4& actual, const Mat4& expected, const std::string& label) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(actual.m[i], expected.m[i]) << label << ", element " << i;
}

TEST(Vec3, HelpersRoundInFloat) {
  // Floats near 1e8 are 8 apart, so the 1 is lost in the first sum; a sum kept in double would
  // give 1.
  EXPECT_EQ(dot(Vec3{1.0f, 1e8f, -1e8f}, Vec3{1.0f, 1.0f, 1.0f}), 0.0f);  // (1 + 1e8) - 1e8
  EXPECT_EQ(dot(Vec3{kX, -kX, 0.0f}, Vec3{kX, kX, 0.0f}), 0.0f);
  EXPECT_EQ(length(Vec3{3.0f, 4.0f, 0.0f}), 5.0f);
  EXPECT_EQ(length(Vec3{1.0f, 1.0f, 0.0f}), 0x1.6a09e6p+0f);  // float(sqrt(2))

  struct Case {
    const char* name;
    Vec3 actual;
    Vec3 expected;
  };
  // The parallel case uses kX because each component is x·x - x·x, where one fused product would
  // leave ±2^-24 instead of 0.
  const Case cases[] = {
      {"x + y", Vec3{1, 0, 0} + Vec3{0, 1, 0}, {1, 1, 0}},
      {"eye - center", Vec3{0, 0, 10} - Vec3{0, 0, 5}, {0, 0, 5}},
      {"x cross y", cross(Vec3{1, 0, 0}, Vec3{0, 1, 0}), {0, 0, 1}},
      {"y cross x", cross(Vec3{0, 1, 0}, Vec3{1, 0, 0}), {0, 0, -1}},
      {"z cross x", cross(Vec3{0, 0, 1}, Vec3{1, 0, 0}), {0, 1, 0}},
      {"parallel cross", cross(Vec3{kX, kX, kX}, Vec3{kX, kX, kX}), {0, 0, 0}},
      {"normalized (0, 5, 0)", normalized(Vec3{0, 5, 0}), {0, 1, 0}},
      {"normalized (3, 0, -4)", normalized(Vec3{3, 0, -4}), {0.6f, 0, -0.8f}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.actual.x, c.expected.x) << c.name;
    EXPECT_EQ(c.actual.y, c.expected.y) << c.name;
    EXPECT_EQ(c.actual.z, c.expected.z) << c.name;
  }
}

TEST(Mat4, ConstructorsWriteExactElements) {
  struct Case {
    const char* name;
    Mat4 actual;
    Elements expected;
  };
  // The signs fix the turning direction: rotationZ has -sin at element 1 and sin at 4, rotationY
  // has sin at 2 and -sin at 8. The float of pi lies slightly above pi, so its sine is
  // -8.742278e-8 and element 1 of the 180 degree case is positive. For perspective (90, 1, 1, 3),
  // element 10 is -(3 + 1) / (3 - 1) = -2 and element 11 is -2·3·1 / (3 - 1) = -3.
  const Case cases[] = {
      {"default", Mat4{}, {}},
      {"identity", Mat4::identity(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {"translation (1, 2, 3)", Mat4::translation(1, 2, 3),
       {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}},
      {"scaling (2, 3, 4)", Mat4::scaling(2, 3, 4), {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},
      {"rotationZ 90 degrees", Mat4::rotationZ(90, degrees),
       {kCos90, -1, 0, 0, 1, kCos90, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {"rotationX 90 degrees", Mat4::rotationX(90, degrees),
       {1, 0, 0, 0, 0, kCos90, -1, 0, 0, 1, kCos90, 0, 0, 0, 0, 1}},
      {"rotationX 1.5707964 radians", Mat4::rotationX(1.5707964f, radians),
       {1, 0, 0, 0, 0, kCos90, -1, 0, 0, 1, kCos90, 0, 0, 0, 0, 1}},
      {"rotationX default flag is radians", Mat4::rotationX(1.5707964f),
       {1, 0, 0, 0, 0, kCos90, -1, 0, 0, 1, kCos90, 0, 0, 0, 0, 1}},
      {"rotationY 90 degrees", Mat4::rotationY(90, degrees),
       {kCos90, 0, 1, 0, 0, 1, 0, 0, -1, 0, kCos90, 0, 0, 0, 0, 1}},
      // float(cos) and float(sin) of float(5 * pi / 180) with pi the double; a float pi
      // would give sin 0x1.64fd6cp-4.
      {"rotationZ 5 degrees", Mat4::rotationZ(5, degrees),
       {0x1.fe0d3cp-1f, -0x1.64fd6ap-4f, 0, 0, 0x1.64fd6ap-4f, 0x1.fe0d3cp-1f, 0, 0, 0, 0, 1, 0, 0,
        0, 0, 1}},
      {"rotationZ 180 degrees", Mat4::rotationZ(180, degrees),
       {-1, 8.742278e-8f, 0, 0, -8.742278e-8f, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {"translation (1, 2, 3) times 2", Mat4::translation(1, 2, 3).scalarProduct(2),
       {2, 0, 0, 2, 0, 2, 0, 4, 0, 0, 2, 6, 0, 0, 0, 2}},
      {"transposed translation (1, 2, 3)", Mat4::transposed(Mat4::translation(1, 2, 3)),
       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
      {"perspective (35, 0.75, 1, 1000)", Mat4::perspective(35, 0.75f, 1, 1000),
       {2.1143963f, 0, 0, 0, 0, 3.1715946f, 0, 0, 0, 0, -1.0020020f, -2.0020020f, 0, 0, -1, 0}},
      // tan(float(pi / 4)) rounds to 1; element 0 carries the factor 0.5.
      {"perspective (90, 1, 1, 3)", Mat4::perspective(90, 1, 1, 3),
       {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0}},
  };
  for (const Case& c : cases) expectElements(c.actual, c.expected, c.name);
}

TEST(Mat4, TransformsMapPoints) {
  struct Case {
    const char* name;
    Mat4 transform;
    Vec4 point;
    Vec4 expected;
    float tolerance;  // 0: exact
  };
  // Points are column vectors, so the right-hand factor acts first: rotating (1, 0, 0) gives (0,
  // 1, 0), then translating gives (1, 1, 0); the other order goes through (2, 0, 0) to (0, 2, 0).
  // Those two need a tolerance because kCos90 is not 0: the last x is 2·kCos90, about -8.7e-8.
  const Case cases[] = {
      {"translation (1, 2, 3)", Mat4::translation(1, 2, 3), {0, 0, 0, 1}, {1, 2, 3, 1}, 0},
      {"rotationZ 90 degrees turns x to y", Mat4::rotationZ(90, degrees), {1, 0, 0, 1},
       {kCos90, 1, 0, 1}, 0},
      {"rotationX 90 degrees turns y to z", Mat4::rotationX(90, degrees), {0, 1, 0, 1},
       {0, kCos90, 1, 1}, 0},
      {"rotationY 90 degrees turns z to x", Mat4::rotationY(90, degrees), {0, 0, 1, 1},
       {1, 0, kCos90, 1}, 0},
      {"translation after rotation", Mat4::translation(1, 0, 0).product(Mat4::rotationZ(90, degrees)),
       {1, 0, 0, 1}, {1, 1, 0, 1}, 1e-6f},
      {"rotation after translation", Mat4::rotationZ(90, degrees).product(Mat4::translation(1, 0, 0)),
       {1, 0, 0, 1}, {0, 2, 0, 1}, 1e-6f},
  };
  for (const Case& c : cases) {
    const Vec4 p = c.transform * c.point;
    // EXPECT_NEAR accepts a difference no larger than the tolerance, so a tolerance of 0 demands
    // equality.
    EXPECT_NEAR(p.x, c.expected.x, c.tolerance) << c.name;
    EXPECT_NEAR(p.y, c.expected.y, c.tolerance) << c.name;
    EXPECT_NEAR(p.z, c.expected.z, c.tolerance) << c.name;
    EXPECT_NEAR(p.w, c.expected.w, c.tolerance) << c.name;
  }
}

TEST(Mat4, ProductOrderAndIdentity) {
  // Multiplying by the identity only adds zeros to each element, so even values from 7e-20 to 1e20
  // must come back unrounded. They have to be finite: infinity times 0 would be NaN.
  const Mat4 a = fromElements({0.1f, -3.7f, 2.5e-3f, 12345.678f, 1, 2, 3, 4, -0.0f, 7e-20f, 5, 6,
                               0.3f, 0.7f, -9, 1e20f});
  expectSameMatrix(a.product(Mat4::identity()), a, "a times identity");
  expectSameMatrix(Mat4::identity().product(a), a, "identity times a");

  const Mat4 t = Mat4::translation(1, 0, 0);
  const Mat4 r = Mat4::rotationZ(90, degrees);
  // In t·r the offset stays (1, 0, 0); in r·t it is rotated too and becomes (kCos90, 1, 0), which
  // tells the two orders apart.
  expectElements(t.product(r), {kCos90, -1, 0, 1, 1, kCos90, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "t·r");
  expectElements(r.product(t), {kCos90, -1, 0, kCos90, 1, kCos90, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1},
                 "r·t");
}

// Each element is a(i,0)·b(0,j) + a(i,1)·b(1,j) + a(i,2)·b(2,j) + a(i,3)·b(3,j): every product
// rounded to float, then summed left to right.
TEST(Mat4, ProductSumsLeftToRightWithoutFusing) {
  const Mat4 a = fromElements({1e8f, 1, -1e8f, 1,  // ((1e8 + 1) - 1e8) + 1 = 1
                               kX, -kX, 0, 0,      // x·x - x·x = 0; fusing either product: ±2^-24
                               0, 0, 0, 0, 0, 0, 0, 0});
  const Mat4 b = fromElements({1, kX, 0, 0,  // column 0: ones; column 1: (x, x, 0, 0)
                               1, kX, 0, 0,
                               1, 0, 0, 0,
                               1, 0, 0, 0});
  const Mat4 p = a.product(b);
  // Exact arithmetic would give 2, and adding the terms in pairs would give 0, so 1 proves the
  // left-to-right order.
  EXPECT_EQ(p.m[0], 1.0f);
  EXPECT_EQ(p.m[5], 0.0f);
}

TEST(Mat4, InverseOfSingularPrintsOnceAndReturnsArgument) {
  struct Case {
    const char* name;
    Mat4 input;
  };
  // The inputs are small integers, so their determinants come out as exactly 0 and not as a tiny
  // remainder that would pass for invertible.
  const Case cases[] = {
      {"zero", Mat4{}},
      {"rows 0 and 2 equal", fromElements({1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 0, 0, 0, 1})},
      {"scaling by 0", Mat4::scaling(2, 0, 3)},
  };
  for (const Case& c : cases) {
    // GoogleTest allows one stdout capture at a time, so each case starts its own and ends it by
    // reading the text. Comparing the whole text also catches a message printed twice.
    testing::internal::CaptureStdout();
    const Mat4 result = Mat4::inverse(c.input);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Determinant was zero.\n") << c.name;
    expectSameMatrix(result, c.input, c.name);
  }
}

TEST(Mat4, InverseByCofactors) {
  struct Case {
    const char* name;
    Mat4 input;
    Mat4 expected;
  };
  // The expected values are exact because the scalings are powers of two and the dense matrix only
  // needs halves. Its first row times the first expected column is -1 + 2 - 2 + 2 = 1, and times
  // the second 1 - 1.5 + 2 - 1.5 = 0.
  const Case cases[] = {
      {"identity", Mat4::identity(), Mat4::identity()},
      {"translation", Mat4::translation(1, 2, 3), Mat4::translation(-1, -2, -3)},
      {"scaling", Mat4::scaling(2, 4, 8), Mat4::scaling(0.5f, 0.25f, 0.125f)},
      {"rotation", Mat4::rotationZ(90, degrees), Mat4::transposed(Mat4::rotationZ(90, degrees))},
      // Determinant 2; every step is exact in float.
      {"dense integer matrix",
       fromElements({1, -1, -2, -1, 2, 1, -2, -3, 1, 1, 1, -1, 2, 1, 2, -1}),
       fromElements({-1, 1, -4, 2, -2, 1.5f, -4, 1.5f, 1, -1, 3, -1, -2, 1.5f, -6, 2.5f})},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    const Mat4 result = Mat4::inverse(c.input);
    // Empty output shows that the zero-determinant branch was not taken.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.name;
    expectSameMatrix(result, c.expected, c.name);
  }
}

TEST(Mat4, InverseWithNanDeterminantDividesSilently) {
  Mat4 a = Mat4::identity();
  // NaN compares unequal to 0, so the determinant does not count as zero and no message appears.
  a.m[0] = std::numeric_limits<float>::quiet_NaN();
  testing::internal::CaptureStdout();
  const Mat4 result = Mat4::inverse(a);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Element 5 of the argument is 1, so a NaN here shows that the inverse was computed and the
  // argument not simply returned.
  EXPECT_TRUE(std::isnan(result.m[5]));
}

TEST(Mat4, LookAt) {
  struct Case {
    const char* name;
    Vec3 eye, center, up;
    Mat4 expected;
  };
  // The camera looks down its own -z, so an eye 10 units from the origin sees the origin at z =
  // -10. In the off-centre case center - eye is (0, 0, -10), which leaves the axes unturned and
  // only the negated eye position as offset.
  const Case cases[] = {
      {"down -z from 10", {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, Mat4::translation(0, 0, -10)},
      {"up of length 5", {0, 0, 10}, {0, 0, 0}, {0, 5, 0}, Mat4::translation(0, 0, -10)},
      {"off-centre eye", {1, 2, 3}, {1, 2, -7}, {0, 1, 0}, Mat4::translation(-1, -2, -3)},
      // From +x towards the origin: camera x is world -z, camera z is world +x.
      {"from +x", {10, 0, 0}, {0, 0, 0}, {0, 1, 0},
       fromElements({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, -10, 0, 0, 0, 1})},
  };
  for (const Case& c : cases) expectSameMatrix(Mat4::lookAt(c.eye, c.center, c.up), c.expected, c.name);
}

}  // namespace
