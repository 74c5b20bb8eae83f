// Particle layer: 300 prisms, particle i placed in the base turned i + 1 times by 86, 66, 76
// degrees about X, Y, Z, at 20 (sin(232.12 i + p3), sin(532.12 i + p2), sin(332.12 i + p1)).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scenes/scenes.h"
#include "support/draw_recorder.h"

namespace {

Vec3 translationOf(const Mat4& m) { return Vec3{m.m[3], m.m[7], m.m[11]}; }

double distance(Vec3 a, Vec3 b) {
  return std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                   double(a.z - b.z) * (a.z - b.z));
}

TEST(ParticleLayer, ParticlesArePlacedInTheAccumulatedTurnAtTheirDriftingPositions) {
  for (double beat : {32.0, 100.0, 303.9}) {
    SCOPED_TRACE(beat);
    const std::vector<RecordedDraw> draws = recordSceneDraws(drawParticleLayer, beat);
    ASSERT_EQ(draws.size(), 300u);
    const double p1 = beat * 0.041 * 0.5;
    const double p2 = beat * 0.071 * 0.5;
    const double p3 = beat * 0.1 * 0.5;
    Mat4 turned = Mat4::identity();
    for (int i = 0; i < 300; ++i) {
      turned = turned.product(Mat4::rotationX(86.0f, degrees))
                   .product(Mat4::rotationY(66.0f, degrees))
                   .product(Mat4::rotationZ(76.0f, degrees));
      const Mat4 expected =
          turned
              .product(Mat4::translation(static_cast<float>(std::sin(i * 232.12 + p3) * 20),
                                         static_cast<float>(std::sin(i * 532.12 + p2) * 20),
                                         static_cast<float>(std::sin(i * 332.12 + p1) * 20)))
              .product(Mat4::scaling(0.1f, 0.1f, 0.1f));
      const Mat4 model = draws[i].matrix("modelMat");
      for (int e = 0; e < 16; ++e) ASSERT_EQ(model.m[e], expected.m[e]) << i << ", " << e;
      // Within the cube of side 40 before the turn, so within 20 sqrt 3 of the origin.
      ASSERT_LE(distance(translationOf(model), Vec3{}), 20 * std::sqrt(3.0) + 1e-3) << i;
    }
  }
}

TEST(ParticleLayer, MotionIsContinuousAcrossSectionBoundaries) {
  // Drift is at most 20 * 0.05 units per beat on each axis.
  for (double boundary : {32.0, 64.0, 128.0, 256.0}) {
    SCOPED_TRACE(boundary);
    const std::vector<RecordedDraw> before = recordSceneDraws(drawParticleLayer, boundary - 0.01);
    const std::vector<RecordedDraw> at = recordSceneDraws(drawParticleLayer, boundary);
    const std::vector<RecordedDraw> again = recordSceneDraws(drawParticleLayer, boundary);
    ASSERT_EQ(before.size(), 300u);
    ASSERT_EQ(at.size(), 300u);
    for (std::size_t i = 0; i < at.size(); ++i) {
      EXPECT_LT(distance(translationOf(before[i].matrix("modelMat")),
                         translationOf(at[i].matrix("modelMat"))),
                0.02)
          << i;
      EXPECT_EQ(at[i].uniforms.at("modelMat"), again[i].uniforms.at("modelMat")) << i;
    }
  }
}

}  // namespace
