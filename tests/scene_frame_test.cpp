// Every renderer's frame: a fixed number of lit draws of its own cylinder, whatever the time,
// with the material colours it sets once per call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/scenes.h"
#include "support/draw_recorder.h"

namespace {

struct FrameCase {
  std::string scene;
  void (*draw)(double);
  std::vector<double> times;
  std::size_t draws;
  GLsizei indexCount;  // 12 (segments - 1): 36 for 4, 84 for 8, 180 for 16 ring vertices
  float diffuse;       // every component but the fourth, which is 0
  float specular;
};

TEST(SceneFrame, EachRendererDrawsItsFixedCountOfItsOwnCylinderWithItsMaterial) {
  const FrameCase cases[] = {
      {"intro", drawIntroScene, {-0.0000142, 0, 3.75, 31.99994}, 441, 84, 0.051f, 0.1f},
      {"spiral chains", drawSpiralChainsScene, {0, 7.999, 8, 31.9}, 256, 84, 0.1f, 0.1f},
      {"city", drawCityScene, {0, 8, 18, 63.9}, 249, 180, 0.051f, 0.1f},
      {"branching tree", drawBranchingTreeScene, {0, 10.5, 31.9}, 427, 84, 0.1f, 0.1f},
      {"arc", drawArcScene, {2.5, 31.9}, 10, 84, 0.051f, 0.1f},
      {"cylinder field", drawCylinderFieldScene, {0, 20, 63.9}, 961, 180, 0.051f, 0.1f},
      {"particle layer", drawParticleLayer, {32, 64, 303.9}, 300, 36, 0.1f, 0.1f},
  };
  for (const FrameCase& c : cases) {
    for (double t : c.times) {
      SCOPED_TRACE(c.scene + " at t = " + std::to_string(t));
      const std::vector<RecordedDraw> draws = recordSceneDraws(c.draw, t);
      ASSERT_EQ(draws.size(), c.draws);
      for (const RecordedDraw& draw : draws) {
        ASSERT_TRUE(draw.indexed);
        ASSERT_EQ(draw.mode, static_cast<GLenum>(GL_TRIANGLES));
        ASSERT_EQ(draw.count, c.indexCount);
        const Vec4 diffuse = draw.vec4("materialDiff");
        const Vec4 specular = draw.vec4("materialSpec");
        const Vec4 ambient = draw.vec4("materialAmb");
        ASSERT_EQ(diffuse.x, c.diffuse);
        ASSERT_EQ(diffuse.y, c.diffuse);
        ASSERT_EQ(diffuse.z, c.diffuse);
        ASSERT_EQ(diffuse.w, 0.0f);
        ASSERT_EQ(specular.x, c.specular);
        ASSERT_EQ(specular.y, c.specular);
        ASSERT_EQ(specular.z, c.specular);
        ASSERT_EQ(specular.w, 0.0f);
        ASSERT_EQ(ambient.w, 0.0f);
      }
    }
  }
}

TEST(SceneFrame, ParticlesKeepTheirFixedGreyAmbient) {
  for (const RecordedDraw& draw : recordSceneDraws(drawParticleLayer, 100.0)) {
    const Vec4 ambient = draw.vec4("materialAmb");
    ASSERT_EQ(ambient.x, 0.3f);
    ASSERT_EQ(ambient.y, 0.3f);
    ASSERT_EQ(ambient.z, 0.3f);
  }
}

}  // namespace
