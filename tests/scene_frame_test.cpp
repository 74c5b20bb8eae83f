// The frame every renderer follows: one cylinder begun and ended per call, a fixed count of
// instances whatever the time, the material set once, ambient colours within the range their
// formulas allow, and the helpers that build it.
#include "scenes/scene_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scenes/scenes.h"
#include "support/scene_recording.h"

namespace {

struct FrameCase {
  std::string scene;
  SceneFunction draw;
  std::vector<double> times;
  int segments;
  std::size_t instances;
  float diffuse;  // every component but the fourth, which is 0
  float specular;
  // Range of every ambient component: 0.1 + k m for brightness m in [0, 1] (city: m <= g < 1,
  // k up to 1.5); spiral 0.1 + 0.9 p, p in [0, 1.4]; tree 0.05 + 0.9 B + 0.3 A, A, B in [0, 2];
  // arc 0.1 w .. 0.9 w, w in [0.2, 1.2].
  float minAmbient;
  float maxAmbient;
};

TEST(SceneFrame, EachRendererEmitsOneCylinderAndItsFixedCountOfInstances) {
  const FrameCase cases[] = {
      {"intro", drawIntroScene, {-0.0000142, 0, 3.75, 31.99994}, 8, 441, 0.051f, 0.1f, 0.1f, 0.1f},
      {"spiral chains", drawSpiralChainsScene, {0, 7.999, 8, 31.9}, 8, 256, 0.1f, 0.1f, 0.1f, 1.36f},
      {"city", drawCityScene, {0, 8, 18, 63.9}, 16, 249, 0.051f, 0.1f, 0.1f, 1.6f},
      {"branching tree", drawBranchingTreeScene, {0, 10.5, 31.9}, 8, 427, 0.1f, 0.1f, 0.05f, 2.45f},
      {"arc", drawArcScene, {2.5, 31.9}, 8, 10, 0.051f, 0.1f, 0.02f, 1.08f},
      {"cylinder field", drawCylinderFieldScene, {0, 20, 45.1, 63.9}, 16, 961, 0.051f, 0.1f, 0.1f, 1.0f},
      {"particle layer", drawParticleLayer, {32, 64, 303.9}, 4, 300, 0.1f, 0.1f, 0.3f, 0.3f},
  };
  for (const FrameCase& c : cases) {
    for (double t : c.times) {
      SCOPED_TRACE(c.scene + " at t = " + std::to_string(t));
      const RecordedScene scene = recordScene(c.draw, t);
      EXPECT_EQ(scene.begins, 1);
      EXPECT_EQ(scene.ends, 1);
      EXPECT_EQ(scene.strayDraws, 0);
      EXPECT_EQ(scene.segments, c.segments);
      ASSERT_EQ(scene.instances.size(), c.instances);
      for (const MeshInstance& instance : scene.instances) {
        const Vec4& d = instance.diffuse;
        const Vec4& s = instance.specular;
        ASSERT_TRUE(d.x == c.diffuse && d.y == c.diffuse && d.z == c.diffuse && d.w == 0.0f);
        ASSERT_TRUE(s.x == c.specular && s.y == c.specular && s.z == c.specular && s.w == 0.0f);
        ASSERT_EQ(instance.ambient.w, 0.0f);
        for (float component : {instance.ambient.x, instance.ambient.y, instance.ambient.z}) {
          ASSERT_GE(component, c.minAmbient);
          ASSERT_LE(component, c.maxAmbient);
        }
      }
    }
  }
}

TEST(SceneFrame, AnArcOfNoBarsStillBeginsAndEndsItsCylinder) {
  const RecordedScene scene = recordScene(drawArcScene, 0.0);
  EXPECT_EQ(scene.begins, 1);
  EXPECT_EQ(scene.ends, 1);
  EXPECT_EQ(scene.segments, 8);
  EXPECT_TRUE(scene.instances.empty());
}

TEST(SceneFrame, SceneMeshKeepsColoursAndResetsTheModelAfterEachDraw) {
  CollectingSink sink;
  {
    SceneMesh mesh(sink, 5);
    EXPECT_EQ(sink.scene.begins, 1);
    EXPECT_EQ(sink.scene.segments, 5);
    mesh.model = Mat4::translation(1, 2, 3);
    mesh.ambient = Vec4{0.5f, 0.25f, 0.125f, 0};
    mesh.draw();
    mesh.draw();  // nothing set in between
    EXPECT_EQ(sink.scene.ends, 0);
  }
  EXPECT_EQ(sink.scene.ends, 1);
  ASSERT_EQ(sink.scene.instances.size(), 2u);
  const MeshInstance& first = sink.scene.instances[0];
  const MeshInstance& second = sink.scene.instances[1];
  EXPECT_EQ(first.model.m[3], 1.0f);
  EXPECT_EQ(first.model.m[7], 2.0f);
  EXPECT_EQ(first.model.m[11], 3.0f);
  for (int e = 0; e < 16; ++e) EXPECT_EQ(second.model.m[e], Mat4::identity().m[e]) << e;
  for (const MeshInstance& instance : sink.scene.instances) {
    EXPECT_EQ(instance.ambient.x, 0.5f);
    EXPECT_EQ(instance.ambient.y, 0.25f);
    EXPECT_EQ(instance.ambient.z, 0.125f);
    EXPECT_EQ(instance.diffuse.x, 1.0f);  // a Mesh's default white until a scene sets it
  }
}

TEST(SceneFrame, AFrameStartsFromTheIdentityAndDrawInstanceAppliesTheLastTransformFirst) {
  CollectingSink sink;
  {
    SceneFrame frame(sink, 4, particleMaterial);
    ASSERT_EQ(frame.stack.size(), 1u);
    for (int e = 0; e < 16; ++e) EXPECT_EQ(frame.stack.top().m[e], Mat4::identity().m[e]) << e;
    EXPECT_EQ(frame.mesh.ambient.x, 0.3f);
    EXPECT_EQ(frame.mesh.diffuse.y, 0.1f);
    EXPECT_EQ(frame.mesh.specular.z, 0.1f);
    // T(2, 0, 0) then S(3, 3, 3): the scaling acts first, so (1, 0, 0) lands on (5, 0, 0).
    drawInstance(frame, {Mat4::translation(2, 0, 0), Mat4::scaling(3, 3, 3)});
    EXPECT_EQ(frame.stack.size(), 1u);
    drawTop(frame);  // the base itself
  }
  ASSERT_EQ(sink.scene.instances.size(), 2u);
  const Vec3d p = applyTo(sink.scene.instances[0].model, Vec3d{1, 0, 0});
  EXPECT_EQ(p.x, 5.0);
  EXPECT_EQ(p.y, 0.0);
  EXPECT_EQ(p.z, 0.0);
  for (int e = 0; e < 16; ++e) EXPECT_EQ(sink.scene.instances[1].model.m[e], Mat4::identity().m[e]);
  EXPECT_EQ(sink.scene.segments, 4);
  EXPECT_EQ(sink.scene.ends, 1);
}

TEST(SceneFrame, PhraseIndexIsTheEightBeatPhraseModuloEight) {
  struct Case {
    double t;
    int row;
  };
  const Case cases[] = {
      {0.0, 0},   {7.999, 0},  {8.0, 1},     {63.9, 7},                          // trunc(7.9875) = 7
      {64.0, 0},  {100.0, 4},                                                      // trunc(12.5) = 12
      {-0.5, 0},                                                                   // trunc(-0.0625) = 0
      {-8.0, 7},                                                                   // -1 & 7
      {-17.0, 6},                                                                  // trunc(-2.125) = -2
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(phraseIndex(c.t), c.row) << c.t;
}

}  // namespace
