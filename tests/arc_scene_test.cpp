// Arc: up to ten radial bars, 10 degrees apart from -50 degrees, four more per beat, in a plane
// turned by Rz(0.1 sin(0.1 t + 1)) Ry(-3 / (t + 1)); a green highlight runs along once per beat.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/scenes.h"
#include "support/scene_recording.h"

namespace {

constexpr double pi = 3.141592653589793;

TEST(ArcScene, BarsAppearFourPerBeatUpToTen) {
  // min(trunc(4 t), 10), none for negative t.
  struct Case {
    double t;
    std::size_t bars;
  };
  const Case cases[] = {{-1.0, 0}, {0.0, 0},  {0.2499, 0}, {0.25, 1},  {1.0, 4},
                        {1.99, 7}, {2.4, 9},  {2.5, 10},   {10.0, 10}, {31.9, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(recordScene(drawArcScene, c.t).instances.size(), c.bars) << "t = " << c.t;
  }
}

TEST(ArcScene, BarsAreRadialAndStandOnTheArcInTheTurnedPlane) {
  // Each bar: radius 0.125, from r - 0.5 to r + 0.5 along its own direction from the centre,
  // r = 3 + 0.1 sin(0.3 t). The plane's normal is the base's Z: Rz(a) Ry(b) (0, 0, 1) =
  // (cos a sin b, sin a sin b, cos b), a = 0.1 sin(0.1 t + 1), b = -3 / (t + 1):
  //   t = 0.25: r = 3 + 0.1 sin 0.075 = 3.007493; a = 0.085471, b = -2.4
  //   t = 1:    r = 3 + 0.1 sin 0.3 = 3.029552;   a = 0.089121, b = -1.5
  //   t = 2:    r = 3 + 0.1 sin 0.6 = 3.056464;   a = 0.093204, b = -1
  //   t = 31:   r = 3 + 0.1 sin 9.3 = 3.012445;   a = 0.1 sin 4.1 = -0.081828, b = -3/32
  struct Case {
    double t;
    double r;
    Vec3d normal;
  };
  const Case cases[] = {
      {0.25, 3.007493, {-0.672997, -0.057663, -0.737394}},
      {1.0, 3.029552, {-0.993536, -0.088780, 0.070737}},
      {2.0, 3.056464, {-0.837819, -0.078315, 0.540302}},
      {31.0, 3.012445, {-0.093300, 0.007652, 0.995609}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const RecordedScene scene = recordScene(drawArcScene, c.t);
    ASSERT_FALSE(scene.instances.empty());
    for (std::size_t bar = 0; bar < scene.instances.size(); ++bar) {
      SCOPED_TRACE(testing::Message() << "bar " << bar);
      const Mat4& model = scene.instances[bar].model;
      const Vec3d centre = originOf(model);
      const Vec3d along = axisOf(model, 1);  // the cylinder's axis, half its length
      EXPECT_NEAR(length(centre), c.r, 1e-5);
      EXPECT_NEAR(length(along), 0.5, 1e-6);
      EXPECT_NEAR(length(cross(centre, along)), 0.0, 1e-5);  // radial
      EXPECT_NEAR(length(axisOf(model, 0)), 0.125, 1e-6);
      const Vec3d normal = (1 / 0.125) * axisOf(model, 2);
      EXPECT_NEAR(normal.x, c.normal.x, 2e-6);
      EXPECT_NEAR(normal.y, c.normal.y, 2e-6);
      EXPECT_NEAR(normal.z, c.normal.z, 2e-6);
      EXPECT_NEAR(dot(centre, normal), 0.0, 1e-5);  // in the plane
    }
  }
}

TEST(ArcScene, AtBeatOneTheFourBarsPointAtMinus50To20Degrees) {
  // In-plane axes at t = 1 (a = 0.089121, b = -1.5): X' = Rz(a) Ry(b) (1, 0, 0) =
  // (cos a cos b, sin a cos b, -sin b) = (0.070456, 0.006296, 0.997495), Y' = Rz(a) (0, 1, 0)
  // = (-sin a, cos a, 0) = (-0.089003, 0.996031, 0).
  const Vec3d xAxis{0.070456, 0.006296, 0.997495};
  const Vec3d yAxis{-0.089003, 0.996031, 0};
  const RecordedScene scene = recordScene(drawArcScene, 1.0);
  ASSERT_EQ(scene.instances.size(), 4u);
  for (int bar = 0; bar < 4; ++bar) {
    const Vec3d centre = originOf(scene.instances[static_cast<std::size_t>(bar)].model);
    const double angle = std::atan2(dot(centre, yAxis), dot(centre, xAxis)) * 180 / pi;
    EXPECT_NEAR(angle, -50.0 + 10 * bar, 1e-3) << "bar " << bar;
  }
}

TEST(ArcScene, TheGreenHighlightRunsAlongTheArcOncePerBeat) {
  // w = (0.5 + 0.5 cos(0.5 i - 2 t 355/113))^16 + 0.2, ambient (0.1 w, 0.9 w, 0.4 w); the
  // highlight sits where 0.5 i = 2 pi t (mod 2 pi), as 355/113 is pi to 1e-7:
  //   t = 1:    bar 0: w = 1.2; bar 1: cos 0.5 = 0.877583, 0.938791^16 + 0.2 = 0.564004;
  //             bar 2: 0.215319; bar 3: 0.200046
  //   t = 3.25: bar 3 (0.5 * 3 = 1.5 ~ pi/2): cos(1.5 - 1.570797) = 0.997495, w = 1.180146
  //   t = 3.5:  bar 6 (3 ~ pi): w = 1.122873
  //   t = 3.75: bar 9 (4.5 ~ 3 pi/2): w = 1.034619
  struct Case {
    double t;
    int bar;
    double w;
    bool brightest;
  };
  const Case cases[] = {{1.0, 0, 1.2, true},        {1.0, 1, 0.564004, false},
                        {1.0, 2, 0.215319, false},  {1.0, 3, 0.200046, false},
                        {3.25, 3, 1.180146, true},  {3.5, 6, 1.122873, true},
                        {3.75, 9, 1.034619, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " bar " << c.bar);
    const RecordedScene scene = recordScene(drawArcScene, c.t);
    const Vec4& ambient = scene.instances[static_cast<std::size_t>(c.bar)].ambient;
    EXPECT_NEAR(ambient.x, 0.1 * c.w, 1e-6);
    EXPECT_NEAR(ambient.y, 0.9 * c.w, 1e-6);
    EXPECT_NEAR(ambient.z, 0.4 * c.w, 1e-6);
    if (!c.brightest) continue;
    for (const MeshInstance& other : scene.instances) EXPECT_LE(other.ambient.y, ambient.y);
  }
  // Once per beat: the same colours a beat later.
  for (double t : {2.7, 17.3}) {
    const RecordedScene a = recordScene(drawArcScene, t);
    const RecordedScene b = recordScene(drawArcScene, t + 1);
    ASSERT_EQ(a.instances.size(), 10u);
    ASSERT_EQ(b.instances.size(), 10u);
    for (std::size_t bar = 0; bar < 10; ++bar) {
      EXPECT_NEAR(a.instances[bar].ambient.y, b.instances[bar].ambient.y, 1e-5) << t << " bar " << bar;
    }
  }
}

}  // namespace
