/*
 * Pins the camera and the default light to exact float values. The constructor is checked on a
 * straight and a slanted view, and update on a camera that already holds another pose. Both go
 * through helpers that compare with ==, so merely reordering float operations in the camera can
 * fail these tests.
 */
#include "math/camera.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// -0 matches 0 under ==, so the sign of a zero from a cross product does not matter, but a NaN
// component fails.
void expectVec3(Vec3 actual, Vec3 expected, const std::string& label) {
  EXPECT_EQ(actual.x, expected.x) << label << ", x";
  EXPECT_EQ(actual.y, expected.y) << label << ", y";
  EXPECT_EQ(actual.z, expected.z) << label << ", z";
}

void expectView(const Mat4& actual, const Mat4& expected, const std::string& label) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(actual.m[i], expected.m[i]) << label << ", element " << i;
}

TEST(Camera, ProgramCamera) {
  const Camera camera(Vec3{0, 0, 10}, Vec3{0, 0, 0}, Vec3{0, 1, 0});
  EXPECT_EQ(camera.width, 800.0f);
  EXPECT_EQ(camera.height, 600.0f);
  expectView(camera.viewMatrix(), Mat4::translation(0, 0, -10), "view");
  const Mat4 projection = camera.projectionMatrix();
  // Stored row by row: the depth offset is m[11], and the -1 that makes w = -z is m[14]. Near 1
  // and far 1000 give -1001 / 999 and -2000 / 999. The x scale is 3.1715946 / 1.5, a ratio that
  // does not follow from the 800 x 600 above.
  const float expected[16] = {2.1143963f, 0, 0, 0,  0, 3.1715946f, 0, 0,
                              0, 0, -1.0020020f, -2.0020020f,  0, 0, -1, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(projection.m[i], expected[i]) << "projection " << i;
  expectVec3(camera.forward, {0, 0, -1}, "forward");
  expectVec3(camera.right, {1, 0, 0}, "right");
  expectVec3(camera.up, {0, 1, 0}, "up");
  const Vec4 camPos = camera.camPos();
  EXPECT_EQ(camPos.x, 0.0f);
  EXPECT_EQ(camPos.y, 0.0f);
  EXPECT_EQ(camPos.z, 10.0f);
  EXPECT_EQ(camPos.w, 0.0f);
}

TEST(Camera, UpdateNormalisesDirections) {
  struct Case {
    const char* name;
    Vec3 eye, target, up;
    Mat4 view;
    Vec3 forward, right, up_normalised;
  };
  // Only directions may matter: targets 5 and 500 away, or an up of length 3, must give the same
  // view.
  const Case cases[] = {
      {"up (0, 3, 0)", {0, 0, 10}, {0, 0, 0}, {0, 3, 0}, Mat4::translation(0, 0, -10),
       {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
      {"near target", {0, 0, 10}, {0, 0, 5}, {0, 1, 0}, Mat4::translation(0, 0, -10),
       {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
      {"far target", {0, 0, 10}, {0, 0, -490}, {0, 1, 0}, Mat4::translation(0, 0, -10),
       {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // Starts from a different pose, so a checked member that update left alone would show.
    Camera camera(Vec3{5, 5, 5}, Vec3{0, 0, 0}, Vec3{0, 1, 0});
    camera.update(c.eye, c.target, c.up);
    expectView(camera.view, c.view, c.name);
    expectVec3(camera.eye, c.eye, c.name);
    expectVec3(camera.forward, c.forward, c.name);
    expectVec3(camera.right, c.right, c.name);
    expectVec3(camera.up, c.up_normalised, c.name);
  }
}

// right = (forward x up) before either is normalised: (-3, -3, -13) x (0, 3, 0) = (39, 0, -9),
// then divided by float(sqrt(1602)). Normalising first would give z = -0x1.cc8326p-3.
TEST(Camera, RightComesFromUnnormalisedVectors) {
  const Camera camera(Vec3{0, 0, 10}, Vec3{-3, -3, -3}, Vec3{0, 3, 0});
  expectVec3(camera.right, {0x1.f2e366p-1f, 0, -0x1.cc8322p-3f}, "right");
  // (-3, -3, -13) / float(sqrt(187))
  expectVec3(camera.forward, {-0x1.c14b36p-3f, -0x1.c14b36p-3f, -0x1.e6bc24p-1f}, "forward");
  // The stored up is the given one at unit length, not right x forward, which would tilt here
  // because forward points downwards.
  expectVec3(camera.up, {0, 1, 0}, "up");
}

TEST(Light, Defaults) {
  const Light light;
  for (const Vec4* v : {&light.position, &light.ambient, &light.diffuse, &light.specular,
                        &light.lookAtPoint}) {
    EXPECT_EQ(v->x, 0.0f);
    EXPECT_EQ(v->y, 0.0f);
    EXPECT_EQ(v->z, 0.0f);
    EXPECT_EQ(v->w, 0.0f);
  }
  EXPECT_EQ(light.angularAttenuation, 23.0f);
  EXPECT_EQ(light.coneAngle, 35.0f);
}

}  // namespace
