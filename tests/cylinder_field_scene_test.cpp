// Cylinder field: 31 x 31 columns of radius 0.5 and height 5 at (i, h, j) under a base
// T(0, -2, -10) Rx(tilt + 1) Ry(spin t + 1), riding the ring wave h = sin(1.5 d - t) g1 and lit
// by the colour pattern of the 8-beat phrase, faded in by g2 after t = 8.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scenes/scenes.h"
#include "support/scene_recording.h"

namespace {

constexpr double pi = 3.141592653589793;

std::size_t cellIndex(int i, int j) { return static_cast<std::size_t>((i + 15) * 31 + (j + 15)); }

// The column's centre in base coordinates: (i, h, j). The base axes are the column's own,
// unscaled by (0.5, 2.5, 0.5); the base origin is (0, -2, -10).
Vec3d centreOf(const Mat4& model) {
  const Vec3d p = originOf(model) - Vec3d{0, -2, -10};
  return {dot(p, axisOf(model, 0)) / 0.5, dot(p, axisOf(model, 1)) / 2.5,
          dot(p, axisOf(model, 2)) / 0.5};
}

// Brightness m from the red of the ambient, 0.9 m + 0.1.
double brightness(const MeshInstance& column) { return (column.ambient.x - 0.1) / 0.9; }

TEST(CylinderFieldScene, ColumnsStandOnTheGridInCellOrderRidingTheWave) {
  for (double t : {0.0, 10.0, 37.7}) {
    SCOPED_TRACE(t);
    const RecordedScene scene = recordScene(drawCylinderFieldScene, t);
    ASSERT_EQ(scene.instances.size(), 961u);
    const double g1 = 1 - 1 / (t * 0.1 + 1);  // 0 at t = 0, 0.5 at t = 10
    for (int i = -15; i <= 15; ++i) {
      for (int j = -15; j <= 15; ++j) {
        SCOPED_TRACE(testing::Message() << "cell (" << i << ", " << j << ")");
        const Mat4& model = scene.instances[cellIndex(i, j)].model;
        ASSERT_NEAR(length(axisOf(model, 0)), 0.5, 1e-5);
        ASSERT_NEAR(length(axisOf(model, 1)), 2.5, 1e-5);
        ASSERT_NEAR(length(axisOf(model, 2)), 0.5, 1e-5);
        const Vec3d centre = centreOf(model);
        ASSERT_NEAR(centre.x, i, 1e-4);
        ASSERT_NEAR(centre.z, j, 1e-4);
        ASSERT_LE(std::abs(centre.y), g1 + 1e-4);
        // A ring wave: the height depends on the distance alone.
        for (const auto& [a, b] : {std::pair{j, i}, std::pair{-i, j}, std::pair{i, -j}}) {
          ASSERT_NEAR(centreOf(scene.instances[cellIndex(a, b)].model).y, centre.y, 1e-4);
        }
      }
    }
  }
  // t = 10, g1 = 0.5: h(0, 0) = 0.5 sin(-10) = 0.272011; h(1, 0) = 0.5 sin(1.5 - 10) = -0.399244;
  // h(3, 4) = 0.5 sin(7.5 - 10) = -0.299236.
  const RecordedScene scene = recordScene(drawCylinderFieldScene, 10.0);
  EXPECT_NEAR(centreOf(scene.instances[cellIndex(0, 0)].model).y, 0.272011, 1e-5);
  EXPECT_NEAR(centreOf(scene.instances[cellIndex(1, 0)].model).y, -0.399244, 1e-5);
  EXPECT_NEAR(centreOf(scene.instances[cellIndex(3, 4)].model).y, -0.299236, 1e-5);
}

TEST(CylinderFieldScene, TiltAndSpinComeFromTheEightBeatBar) {
  // Tilt tilt[k] + 1 about X and spin[k] t + 1 about Y, k = trunc(t / 8):
  struct Case {
    double t;
    double tilt;
    double spin;
  };
  const Case cases[] = {
      {4.5, 1.0, 1.675},   // 0.15 * 4.5 + 1
      {10.0, 1.0, 2.5},    // 0.15 * 10 + 1
      {19.3, 1.0, 3.895},  // 0.15 * 19.3 + 1
      {28.6, 0.8, -3.29},  // -0.2 + 1; -0.15 * 28.6 + 1
      {36.2, 1.2, 4.62},   // 0.2 + 1; 0.1 * 36.2 + 1
      {45.1, 0.8, -3.51},  // -0.1 * 45.1 + 1
      {53.4, 1.3, 9.01},   // 0.3 + 1; 0.15 * 53.4 + 1
      {61.8, 0.8, -8.27},  // -0.15 * 61.8 + 1
  };
  for (const Case& c : cases) {
    const Mat4 model = recordScene(drawCylinderFieldScene, c.t).instances.front().model;
    const BaseTurn turn = baseTurnOf(axisOf(model, 0), axisOf(model, 1));
    EXPECT_NEAR(turn.tilt, c.tilt, 1e-5) << c.t;
    EXPECT_NEAR(angleBetween(turn.spin, c.spin), 0.0, 1e-5) << c.t;
  }
}

TEST(CylinderFieldScene, TheLightIsOffUntilBeatEight) {
  for (double t : {0.0, 4.5, 7.99, 8.0}) {
    for (const MeshInstance& column : recordScene(drawCylinderFieldScene, t).instances) {
      ASSERT_EQ(column.ambient.x, 0.1f) << t;
      ASSERT_EQ(column.ambient.y, 0.1f) << t;
      ASSERT_EQ(column.ambient.z, 0.1f) << t;
    }
  }
}

TEST(CylinderFieldScene, EachBarLightsItsPattern) {
  // m0 = (0.5 + 0.5 sin a)^e, m = m0 g2, g2 = 1 - 1 / ((t - 8) / 10 + 1); ambient
  // (0.9 m + 0.1, 0.5 m + 0.1, 0.3 m + 0.1). A bright cell per pattern, and a half-lit one where
  // the exponent shows:
  //   bar 1, stripes along X, t = 10, (11, 0): a = 2.75 - 20 = -17.25, sin a = 0.999586,
  //     m0 = 0.999793^16 = 0.996697, g2 = 1/6: m = 0.166116
  //     (9, 0): a = 2.25 - 20 = -17.75, sin a = 0.891006, m0 = 0.945503^16 = 0.407949: m = 0.067992
  //   bar 2, stripes along Z, t = 18, (0, -1): a = -0.25 - 36, sin a = 0.992606,
  //     m0 = 0.996303^16 = 0.942457, g2 = 0.5: m = 0.471228
  //   bar 3, rings, t = 28.6, (8, 8): d = 11.313708, a = d - t = -17.286292, sin a = 0.999972,
  //     m0 = 0.999773, g2 = 1 - 1 / 3.06 = 0.673203: m = 0.673050
  //   bar 4, turning stripes, t = 36.2: c = cos 36.2 = 0.071624, s = sin 36.2 = -0.997432;
  //     (2, -12): a = -12 c / 2 + 2 s / 2 - 72.4 = -73.827175 (= pi/2 - 12 pi + 6e-4),
  //     m0 = 1.000000, g2 = 1 - 1 / 3.82 = 0.738220: m = 0.738220
  //   bar 5, fast rings, t = 45.1, (-11, -5): d = 12.083046, a = d / 2 - 180.4 = -174.358477,
  //     sin a = 1.000000, m0 = 1.000000, g2 = 1 - 1 / 4.71 = 0.787686: m = 0.787686
  //     (3, 11): d = 11.401754, a = -174.699123, sin a = 0.942511, m0 = 0.971255^32 = 0.393251:
  //     m = 0.309758
  //   bar 6, light by height, t = 53.4, (-12, 0): g1 = 1 - 1 / 6.34 = 0.842271,
  //     h = g1 sin(18 - 53.4) = 0.842271 * 0.746297 = 0.628584, a = 2.5 h = 1.571461,
  //     m0 = 0.999996, g2 = 1 - 1 / 5.54 = 0.819495: m = 0.819492
  //     (0, 7): h = g1 sin(10.5 - 53.4) = 0.842271 * 0.883038 = 0.743758, a = 1.859394,
  //     sin a = 0.958644, m0 = 0.979322^32 = 0.512407: m = 0.419915
  //   bar 7, interference, t = 61.8, (-13, -3): h = 0.698520, p = h / 5 = 0.139704, q = -2.6,
  //     u = sin(sin(q - t) + p + t) = -0.948810, v = sin(sin(p - t) + q + t) = -0.417867,
  //     a = 4 u v = 1.585907, m0 = (0.999943)^32 = 0.998175, g2 = 1 - 1 / 6.38 = 0.843260:
  //     m = 0.841721
  //     (-13, 5): d = 13.928389, g1 = 0.860724, h = g1 sin(20.892583 - 61.8) = 0.057379,
  //     p = 0.011476, u = -0.900631, v = -0.365178, a = 1.315563, sin a = 0.967604,
  //     m0 = 0.983802^32 = 0.592992: m = 0.500046
  struct Case {
    double t;
    int i, j;
    double m;
  };
  const Case cases[] = {
      {10.0, 11, 0, 0.166116},   {10.0, 9, 0, 0.067992},   {18.0, 0, -1, 0.471228},
      {28.6, 8, 8, 0.673050},    {36.2, 2, -12, 0.738220}, {45.1, -11, -5, 0.787686},
      {45.1, 3, 11, 0.309758},   {53.4, -12, 0, 0.819492}, {53.4, 0, 7, 0.419915},
      {61.8, -13, -3, 0.841721}, {61.8, -13, 5, 0.500046},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " cell (" << c.i << ", " << c.j << ")");
    const Vec4 ambient = recordScene(drawCylinderFieldScene, c.t).instances[cellIndex(c.i, c.j)].ambient;
    EXPECT_NEAR(ambient.x, 0.9 * c.m + 0.1, 2e-6);
    EXPECT_NEAR(ambient.y, 0.5 * c.m + 0.1, 2e-6);
    EXPECT_NEAR(ambient.z, 0.3 * c.m + 0.1, 2e-6);
  }
}

TEST(CylinderFieldScene, EachPatternHasItsSymmetry) {
  enum class Depends { distance, row, column, rowAndHeight };
  struct Case {
    std::string pattern;
    double t;
    Depends on;
  };
  const Case cases[] = {
      {"rings", 28.6, Depends::distance},          {"stripes along X", 10.0, Depends::row},
      {"stripes along Z", 19.3, Depends::column},  {"fast rings", 45.1, Depends::distance},
      {"light by height", 53.4, Depends::distance}, {"interference", 61.8, Depends::rowAndHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const RecordedScene scene = recordScene(drawCylinderFieldScene, c.t);
    const auto colour = [&scene](int i, int j) { return scene.instances[cellIndex(i, j)].ambient.x; };
    for (int i = -15; i <= 15; ++i) {
      for (int j = -15; j <= 15; ++j) {
        switch (c.on) {
          case Depends::distance:
            ASSERT_EQ(colour(i, j), colour(j, i)) << i << ", " << j;
            ASSERT_EQ(colour(i, j), colour(-i, j)) << i << ", " << j;
            ASSERT_EQ(colour(i, j), colour(i, -j)) << i << ", " << j;
            break;
          case Depends::row:
            ASSERT_EQ(colour(i, j), colour(i, 0)) << i << ", " << j;
            break;
          case Depends::column:
            ASSERT_EQ(colour(i, j), colour(0, j)) << i << ", " << j;
            break;
          case Depends::rowAndHeight:
            ASSERT_EQ(colour(i, j), colour(i, -j)) << i << ", " << j;
            break;
        }
      }
    }
  }
}

TEST(CylinderFieldScene, BarsZeroAndThreeShareTheRingPattern) {
  // Rings (sin(d - t) / 2 + 1/2)^16 repeat every 2 pi beats: bar 0 at t = 66 and bar 3 at
  // t = 66 - 12 pi = 28.300888 light every cell alike, up to the fade-in g2:
  // 1 - 1 / 6.8 = 0.852941 and 1 - 1 / 3.0300888 = 0.669977.
  const RecordedScene bar0 = recordScene(drawCylinderFieldScene, 66.0);
  const RecordedScene bar3 = recordScene(drawCylinderFieldScene, 66.0 - 12 * pi);
  for (std::size_t k = 0; k < bar0.instances.size(); ++k) {
    EXPECT_NEAR(brightness(bar0.instances[k]) / 0.852941, brightness(bar3.instances[k]) / 0.669977, 1e-5)
        << "cell " << k;
  }
}

}  // namespace
