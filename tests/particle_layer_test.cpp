// Particle layer: 300 prisms scaled by 0.1, particle i placed in the base turned i + 1 times by
// Rx(86) Ry(66) Rz(76) degrees, at 20 (sin(232.12 i + p3), sin(532.12 i + p2), sin(332.12 i + p1))
// with the drift phases p1, p2, p3 = T (0.041, 0.071, 0.1) / 2 of the beat time T.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/scenes.h"
#include "support/scene_recording.h"

namespace {

// First row of one turn Rx(86) Ry(66) Rz(76): (cos 66 cos 76, -cos 66 sin 76, sin 66).
const Vec3d turnRow{0.098398, -0.394655, 0.913545};

TEST(ParticleLayer, HandWorkedParticles) {
  struct Case {
    double beat;
    int particle;
    double distance;  // from the origin; the turn keeps it
    double x;         // world X: the turn's first row times the position before it
  };
  // T = 0, particle 0: sin 0 = 0 on every axis: the origin.
  // T = 0, particle 1: 20 (sin 232.12, sin 532.12, sin 332.12) = (-7.005344, -18.573628,
  //   -15.526586), 25.201773 from the origin (particle 1 has two turns: x not worked out).
  // T = 10, particle 0: p3 = 0.5, p2 = 0.355, p1 = 0.205: 20 (sin 0.5, sin 0.355, sin 0.205)
  //   = (9.588511, 6.951807, 4.071343), 12.523697 from the origin; one turn:
  //   x = 0.098398 * 9.588511 - 0.394655 * 6.951807 + 0.913545 * 4.071343 = 1.919288.
  const Case cases[] = {{0.0, 0, 0.0, 0.0}, {0.0, 1, 25.201773, NAN}, {10.0, 0, 12.523697, 1.919288}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "T " << c.beat << " particle " << c.particle);
    const RecordedScene scene = recordScene(drawParticleLayer, c.beat);
    const Vec3d origin = originOf(scene.instances[static_cast<std::size_t>(c.particle)].model);
    EXPECT_NEAR(length(origin), c.distance, 2e-5);
    if (!std::isnan(c.x)) {
      EXPECT_NEAR(origin.x, c.x, 2e-5);
    }
  }
}

TEST(ParticleLayer, EachParticleIsTurnedOnceMoreThanThePrevious) {
  for (double beat : {32.0, 303.9}) {
    SCOPED_TRACE(beat);
    const RecordedScene scene = recordScene(drawParticleLayer, beat);
    ASSERT_EQ(scene.instances.size(), 300u);
    // Particle 0: one turn, scaled by 0.1.
    const Mat4& first = scene.instances[0].model;
    EXPECT_NEAR(first.m[0], 0.1 * turnRow.x, 1e-6);
    EXPECT_NEAR(first.m[1], 0.1 * turnRow.y, 1e-6);
    EXPECT_NEAR(first.m[2], 0.1 * turnRow.z, 1e-6);
    // Particle i + 1's axes are particle i's turned by particle 0's turn.
    for (std::size_t i = 0; i + 1 < scene.instances.size(); ++i) {
      const Mat4& a = scene.instances[i].model;
      const Mat4& b = scene.instances[i + 1].model;
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
          double expected = 0;
          for (int k = 0; k < 3; ++k) expected += a.m[4 * r + k] * first.m[4 * k + c] / 0.1;
          ASSERT_NEAR(b.m[4 * r + c], expected, 1e-5) << "particle " << i + 1 << " element " << 4 * r + c;
        }
      }
    }
  }
}

TEST(ParticleLayer, ParticlesStayInTheirCubeAndDriftWithoutJumps) {
  // Within 20 per axis before the turn: at most 20 sqrt 3 = 34.641 from the origin. Each axis
  // moves at most 20 * (0.05, 0.0355, 0.0205) per beat: in 0.01 beat at most
  // 0.01 sqrt(1 + 0.71^2 + 0.41^2) = 0.012931, across every section boundary.
  for (double boundary : {32.0, 64.0, 128.0, 256.0}) {
    SCOPED_TRACE(boundary);
    const RecordedScene before = recordScene(drawParticleLayer, boundary - 0.01);
    const RecordedScene at = recordScene(drawParticleLayer, boundary);
    const RecordedScene again = recordScene(drawParticleLayer, boundary);
    ASSERT_EQ(at.instances.size(), 300u);
    for (std::size_t i = 0; i < at.instances.size(); ++i) {
      const Vec3d p = originOf(at.instances[i].model);
      ASSERT_LE(length(p), 34.641) << i;
      ASSERT_LE(length(p - originOf(before.instances[i].model)), 0.012931 + 1e-5) << i;
      for (int e = 0; e < 16; ++e) ASSERT_EQ(at.instances[i].model.m[e], again.instances[i].model.m[e]) << i;
    }
  }
}

}  // namespace
