// City: 248 towers of fixed height on a 31 x 31 grid under a turning, tilted base, the floor
// drawn last in the last cell's colour; a ring of light fades in after t = 8.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scenes/scenes.h"
#include "support/draw_recorder.h"

namespace {

struct Tower {
  int i;
  int j;
  float h;
};

// Cells whose height (sin(n + 5.12 + 97.2 i + 52.1 j) / 2 + 1/2)^10 / (d / 2 + 0.2) 8 exceeds
// 0.25, with n = i^2 + j^2 and d = sqrt(n), in cell order (i outer, j inner).
std::vector<Tower> expectedTowers() {
  std::vector<Tower> towers;
  for (int i = -15; i <= 15; ++i) {
    for (int j = -15; j <= 15; ++j) {
      const int n = i * i + j * j;
      const double d = static_cast<float>(std::sqrt(static_cast<double>(n)));
      const double wave = std::sin(n + 5.12 + i * 97.2 + j * 52.1) * 0.5 + 0.5;
      const float h = static_cast<float>(std::pow(wave, 10) / (d * 0.5 + 0.2) * 8);
      if (h > 0.25f) towers.push_back({i, j, h});
    }
  }
  return towers;
}

Mat4 base(double tilt, double yAngle) {
  return Mat4::identity()
      .product(Mat4::translation(0.0f, -2.0f, -13.0f))
      .product(Mat4::rotationX(static_cast<float>(tilt + 0.1)))
      .product(Mat4::rotationY(static_cast<float>(yAngle)));
}

void expectSameMatrix(const Mat4& actual, const Mat4& expected) {
  for (int e = 0; e < 16; ++e) EXPECT_EQ(actual.m[e], expected.m[e]) << "element " << e;
}

void expectNearMatrix(const Mat4& actual, const Mat4& expected, float tolerance) {
  for (int e = 0; e < 16; ++e) EXPECT_NEAR(actual.m[e], expected.m[e], tolerance) << "element " << e;
}

TEST(CityScene, DrawsTheFixedTowersInCellOrderThenTheFloor) {
  const std::vector<Tower> towers = expectedTowers();
  ASSERT_EQ(towers.size(), 248u);
  // The tallest is (0, 1) at about 11.14; (0, 0) (h about 5.3e-13) is not among them.
  const Tower* tallest = &towers[0];
  for (const Tower& tower : towers) {
    if (tower.h > tallest->h) tallest = &tower;
    EXPECT_FALSE(tower.i == 0 && tower.j == 0);
  }
  EXPECT_EQ(tallest->i, 0);
  EXPECT_EQ(tallest->j, 1);
  EXPECT_NEAR(tallest->h, 11.14, 0.005);

  for (double t : {0.0, 21.7, 63.9}) {
    SCOPED_TRACE(t);
    const std::vector<RecordedDraw> draws = recordSceneDraws(drawCityScene, t);
    ASSERT_EQ(draws.size(), 249u);
    // t < 64: bars 0 to 7 only; tilt and spin of the bar as in the table test below.
    const double tilt[8] = {0, 0, 0, -0.1, 0.1, -0.1, 0.1, -0.1};
    const double spin[8] = {0.03, -0.05, 0.15, -0.15, 0.1, -0.1, 0.15, -0.15};
    const int k = static_cast<int>(t / 8);
    const Mat4 sceneBase = base(static_cast<float>(tilt[k]), static_cast<float>(spin[k]) * t + 1.0);
    for (std::size_t n = 0; n < towers.size(); ++n) {
      SCOPED_TRACE(testing::Message() << "tower (" << towers[n].i << ", " << towers[n].j << ")");
      const Tower& tower = towers[n];
      expectSameMatrix(draws[n].matrix("modelMat"),
                       sceneBase.product(Mat4::translation(static_cast<float>(tower.i), tower.h,
                                                           static_cast<float>(tower.j)))
                           .product(Mat4::scaling(0.5f, tower.h, 0.5f)));
    }
    expectSameMatrix(draws.back().matrix("modelMat"),
                     sceneBase.product(Mat4::scaling(20.0f, 0.1f, 20.0f)));
  }
}

TEST(CityScene, TiltAndSpinComeFromTheEightBeatBar) {
  struct Case {
    double t;
    double tilt;    // radians, before the constant 0.1
    double yAngle;  // spin t + 1, radians
  };
  const Case cases[] = {
      {1.0, 0.0, 0.03 * 1 + 1},     {7.9999, 0.0, 1.24},  // just before the cut
      {8.0, 0.0, 0.6},              {17.0, 0.0, 0.15 * 17 + 1},
      {25.0, -0.1, -0.15 * 25 + 1}, {33.0, 0.1, 0.1 * 33 + 1},
      {41.0, -0.1, -0.1 * 41 + 1},  {49.0, 0.1, 0.15 * 49 + 1},
      {57.0, -0.1, -0.15 * 57 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const std::vector<RecordedDraw> draws = recordSceneDraws(drawCityScene, c.t);
    ASSERT_EQ(draws.size(), 249u);
    expectNearMatrix(draws.back().matrix("modelMat"),
                     base(c.tilt, c.yAngle).product(Mat4::scaling(20.0f, 0.1f, 20.0f)), 1e-4f);
  }
}

TEST(CityScene, LightIsOffBeforeBeatEightThenTheFloorTakesTheLastCellsColour) {
  for (double t : {0.0, 4.0, 7.9}) {
    for (const RecordedDraw& draw : recordSceneDraws(drawCityScene, t)) {
      const Vec4 ambient = draw.vec4("materialAmb");
      ASSERT_EQ(ambient.x, 0.1f);
      ASSERT_EQ(ambient.y, 0.1f);
      ASSERT_EQ(ambient.z, 0.1f);
    }
  }
  // Cell (15, 15), not a tower: m = (sin(d / 4 - t 355/113 / 2) / 2 + 1/2)^16 g with
  // d = sqrt(450) and the fade-in g = 1 - 1 / ((t - 8) / 10 + 1).
  struct Case {
    double t;
    double g;  // about
  };
  for (const Case& c : {Case{18.0, 0.5}, Case{63.9, 0.848}}) {
    SCOPED_TRACE(c.t);
    const double g = 1 - 1 / ((c.t - 8) * 0.1 + 1);
    EXPECT_NEAR(g, c.g, 0.0005);
    const double d = static_cast<float>(std::sqrt(450.0));
    const float wave =
        static_cast<float>(std::pow(std::sin(d * 0.25 - c.t * 355 / 113 * 0.5) * 0.5 + 0.5, 16));
    const float m = static_cast<float>(wave * g);
    const Vec4 floor = recordSceneDraws(drawCityScene, c.t).back().vec4("materialAmb");
    EXPECT_EQ(floor.x, static_cast<float>(m * 0.3 + 0.1));
    EXPECT_EQ(floor.y, static_cast<float>(m * 1.5 + 0.1));
    EXPECT_EQ(floor.z, static_cast<float>(m * 1.3 + 0.1));
  }
}

}  // namespace
