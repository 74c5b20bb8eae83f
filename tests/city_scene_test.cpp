// City: towers of fixed height on a 31 x 31 grid under a base T(0, -2, -13) Rx(tilt + 0.1)
// Ry(spin t + 1) taken from the 8-beat phrase, then a floor disc; a ring of light sweeps outward
// every 4 beats once t > 8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "scenes/scenes.h"
#include "support/scene_recording.h"

namespace {

constexpr double pi = 3.141592653589793;

struct Tower {
  double i, j;  // cell, in the base frame
  double h;     // half height = Y scale = centre height
  double m;     // brightness, from the green of the ambient (0.1 + 1.5 m)
};

// The towers as seen from the base: the floor is the base scaled by (20, 0.1, 20) and centred
// on the base origin (0, -2, -13), so each tower's centre in base coordinates is (i, h, j).
std::vector<Tower> towersOf(const RecordedScene& scene) {
  const Mat4& floor = scene.instances.back().model;
  const Vec3d base = {0, -2, -13};
  const Vec3d ex = (1 / 20.0) * axisOf(floor, 0);
  const Vec3d ey = (1 / 0.1) * axisOf(floor, 1);
  const Vec3d ez = (1 / 20.0) * axisOf(floor, 2);
  std::vector<Tower> towers;
  for (std::size_t k = 0; k + 1 < scene.instances.size(); ++k) {
    const MeshInstance& tower = scene.instances[k];
    const Vec3d p = originOf(tower.model) - base;
    towers.push_back({dot(p, ex), dot(p, ez), dot(p, ey), (tower.ambient.y - 0.1) / 1.5});
  }
  return towers;
}

TEST(CityScene, TheFloorIsADiscOfRadius20UnderTheBase) {
  for (double t : {0.0, 21.7, 63.9}) {
    const RecordedScene scene = recordScene(drawCityScene, t);
    ASSERT_EQ(scene.instances.size(), 249u);
    const Mat4& floor = scene.instances.back().model;
    const Vec3d centre = originOf(floor);
    EXPECT_NEAR(centre.x, 0.0, 1e-6);
    EXPECT_NEAR(centre.y, -2.0, 1e-6);
    EXPECT_NEAR(centre.z, -13.0, 1e-6);
    EXPECT_NEAR(length(axisOf(floor, 0)), 20.0, 1e-4);
    EXPECT_NEAR(length(axisOf(floor, 1)), 0.1, 1e-6);
    EXPECT_NEAR(length(axisOf(floor, 2)), 20.0, 1e-4);
  }
}

TEST(CityScene, The248TowersStandOnTheGridInCellOrderWithFixedHeights) {
  const std::vector<Tower> first = towersOf(recordScene(drawCityScene, 0.0));
  ASSERT_EQ(first.size(), 248u);
  for (double t : {0.0, 21.7, 63.9}) {
    SCOPED_TRACE(t);
    const RecordedScene scene = recordScene(drawCityScene, t);
    const std::vector<Tower> towers = towersOf(scene);
    ASSERT_EQ(towers.size(), 248u);
    int previousCell = -1000;
    for (std::size_t k = 0; k < towers.size(); ++k) {
      const Tower& tower = towers[k];
      const double i = std::round(tower.i);
      const double j = std::round(tower.j);
      SCOPED_TRACE(testing::Message() << "tower (" << i << ", " << j << ")");
      ASSERT_NEAR(tower.i, i, 1e-4);
      ASSERT_NEAR(tower.j, j, 1e-4);
      ASSERT_LE(std::abs(i), 15.0);
      ASSERT_LE(std::abs(j), 15.0);
      const int cell = static_cast<int>(i * 31 + j);
      ASSERT_GT(cell, previousCell);  // i outer, j inner
      previousCell = cell;
      // Radius 0.5, standing on y = 0: centre height = Y scale = h.
      const Mat4& model = scene.instances[k].model;
      ASSERT_NEAR(length(axisOf(model, 0)), 0.5, 1e-5);
      ASSERT_NEAR(length(axisOf(model, 2)), 0.5, 1e-5);
      ASSERT_NEAR(length(axisOf(model, 1)), tower.h, 1e-4);
      // Only towers above 0.25; a power of at most 1 over d / 2 + 0.2, times 8.
      ASSERT_GT(tower.h, 0.25);
      ASSERT_LE(tower.h, 8 / (std::hypot(i, j) * 0.5 + 0.2) + 1e-4);
      // Heights never change.
      ASSERT_NEAR(tower.h, first[k].h, 1e-4);
      ASSERT_NEAR(tower.i, first[k].i, 1e-4);
      ASSERT_NEAR(tower.j, first[k].j, 1e-4);
    }
  }
  // The tallest is (0, 1) at h = 8 (sin(1 + 5.12 + 52.1) / 2 + 1/2)^10 / 0.7 = 11.143286; the
  // centre cell (h about 5.3e-13) is not built.
  const auto tallest = std::max_element(first.begin(), first.end(),
                                        [](const Tower& a, const Tower& b) { return a.h < b.h; });
  EXPECT_NEAR(tallest->i, 0.0, 1e-4);
  EXPECT_NEAR(tallest->j, 1.0, 1e-4);
  EXPECT_NEAR(tallest->h, 11.143286, 1e-4);
  for (const Tower& tower : first) EXPECT_FALSE(std::hypot(tower.i, tower.j) < 0.5);
}

TEST(CityScene, TiltAndSpinComeFromTheEightBeatBar) {
  // Tilt tilt[k] + 0.1 about X and spin[k] t + 1 about Y, k = trunc(t / 8):
  struct Case {
    double t;
    double tilt;
    double spin;
  };
  const Case cases[] = {
      {1.0, 0.1, 0.03 * 1 + 1},       // 1.03
      {7.9999, 0.1, 1.239997},        // 0.03 * 7.9999 + 1, just before the cut
      {8.0, 0.1, 0.6},                // -0.05 * 8 + 1: the cut
      {17.0, 0.1, 3.55},              // 0.15 * 17 + 1
      {25.0, 0.0, -2.75},             // -0.1 + 0.1; -0.15 * 25 + 1
      {33.0, 0.2, 4.3},               // 0.1 + 0.1; 0.1 * 33 + 1
      {41.0, 0.0, -3.1},              // -0.1 * 41 + 1
      {49.0, 0.2, 8.35},              // 0.15 * 49 + 1
      {57.0, 0.0, -7.55},             // -0.15 * 57 + 1
  };
  for (const Case& c : cases) {
    const Mat4 floor = recordScene(drawCityScene, c.t).instances.back().model;
    const BaseTurn turn = baseTurnOf(axisOf(floor, 0), axisOf(floor, 1));
    EXPECT_NEAR(turn.tilt, c.tilt, 1e-5) << c.t;
    EXPECT_NEAR(angleBetween(turn.spin, c.spin), 0.0, 1e-5) << c.t;
  }
}

TEST(CityScene, TheLightIsOffUntilBeatEight) {
  for (double t : {0.0, 4.0, 7.9, 8.0}) {
    for (const MeshInstance& instance : recordScene(drawCityScene, t).instances) {
      ASSERT_EQ(instance.ambient.x, 0.1f) << t;
      ASSERT_EQ(instance.ambient.y, 0.1f) << t;
      ASSERT_EQ(instance.ambient.z, 0.1f) << t;
    }
  }
}

TEST(CityScene, TheFloorTakesTheColourOfTheLastCell) {
  // t = 18: g = 1 - 1 / (10 * 0.1 + 1) = 0.5; phase = 18 * 355/113 / 2 = 28.274336. Cell (15, 15),
  // d = sqrt 450 = 21.213203: sin(d / 4 - phase) = sin(-22.971035) = 0.830434,
  // (0.5 + 0.415217)^16 = 0.242318, m = 0.121159: (0.3 m + 0.1, 1.5 m + 0.1, 1.3 m + 0.1).
  const Vec4 floor = recordScene(drawCityScene, 18.0).instances.back().ambient;
  EXPECT_NEAR(floor.x, 0.136348, 1e-6);
  EXPECT_NEAR(floor.y, 0.281739, 1e-6);
  EXPECT_NEAR(floor.z, 0.257507, 1e-6);
}

TEST(CityScene, TheRingIsRoundAndSweepsOutwardEveryFourBeats) {
  // Brightness peaks where d / 4 - t 355/226 = pi / 2 (mod 2 pi): at the radius 2 pi (t + 1)
  // modulo 8 pi, as 355/113 is pi to 1e-7. t = 12: 2 pi; t = 13: 4 pi; t = 14: 6 pi.
  struct Case {
    double t;
    double radius;
  };
  for (const Case& c : {Case{12, 2 * pi}, Case{13, 4 * pi}, Case{14, 6 * pi}}) {
    SCOPED_TRACE(c.t);
    const std::vector<Tower> towers = towersOf(recordScene(drawCityScene, c.t));
    const auto brightest = std::max_element(
        towers.begin(), towers.end(), [](const Tower& a, const Tower& b) { return a.m < b.m; });
    EXPECT_NEAR(std::hypot(brightest->i, brightest->j), c.radius, 1.5);
    // Round: towers at the same distance share their colour.
    std::map<long, double> byDistance;
    for (const Tower& tower : towers) {
      const long n = std::lround(tower.i * tower.i + tower.j * tower.j);
      const auto [it, added] = byDistance.emplace(n, tower.m);
      if (!added) {
        EXPECT_EQ(it->second, tower.m) << "i^2 + j^2 = " << n;
      }
    }
  }
  // Four beats later every tower has its brightness again, up to the fade-in
  // g = 1 - 1 / ((t - 8) / 10 + 1): 0.545455 at t = 20, 0.615385 at t = 24.
  const std::vector<Tower> a = towersOf(recordScene(drawCityScene, 20.0));
  const std::vector<Tower> b = towersOf(recordScene(drawCityScene, 24.0));
  for (std::size_t k = 0; k < a.size(); ++k) {
    EXPECT_NEAR(a[k].m / 0.545455, b[k].m / 0.615385, 1e-5) << k;
  }
}

}  // namespace
