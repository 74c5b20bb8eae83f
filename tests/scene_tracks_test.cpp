// The scenes' view tracks: a track with keys takes the place of its formula in the scene's base
// frame, and once its keys are gone the scene is what it was, to the bit.
#include <gtest/gtest.h>

#include <cstring>

#include "scenes/scenes.h"
#include "scenes/show_tracks.h"
#include "support/scene_recording.h"

namespace {

bool sameInstances(const RecordedScene& a, const RecordedScene& b) {
  if (a.instances.size() != b.instances.size()) return false;
  for (std::size_t i = 0; i < a.instances.size(); ++i) {
    if (std::memcmp(&a.instances[i], &b.instances[i], sizeof(MeshInstance)) != 0) return false;
  }
  return true;
}

struct Case {
  SceneFunction scene;
  double t;
  TrackId track;
  float value;          // one key, at row 0: the whole track
  int instance;         // the instance whose origin is checked
  Vec3d originWithKey;  // worked out from the key by hand
};

// The floor of the city (its last instance) and of the field's centre column sit at the base's
// origin: the height and distance tracks move it to (0, -height, -distance).
const Case cases[] = {
    {drawCityScene, 10.0, TrackId::CityCameraDistance, 20.0f, 248, {0, -2, -20}},
    {drawCityScene, 10.0, TrackId::CityCameraHeight, 5.0f, 248, {0, -5, -13}},
    {drawCylinderFieldScene, 0.0, TrackId::FieldCameraDistance, 4.0f, 480, {0, -2, -4}},
    {drawCylinderFieldScene, 0.0, TrackId::FieldCameraHeight, -1.0f, 480, {0, 1, -10}},
};

TEST(SceneTracks, AKeyMovesTheViewAndNoKeysGiveTheFormulaBack) {
  for (const Case& c : cases) {
    SCOPED_TRACE(trackTable[static_cast<std::size_t>(c.track)].name);
    const RecordedScene before = recordScene(c.scene, c.t);
    showTracks[c.track].setKey({0, c.value, Interpolation::Linear});
    const RecordedScene keyed = recordScene(c.scene, c.t);
    showTracks[c.track].deleteKey(0);
    const RecordedScene after = recordScene(c.scene, c.t);

    EXPECT_FALSE(sameInstances(before, keyed));
    const Vec3d origin = originOf(keyed.instances[static_cast<std::size_t>(c.instance)].model);
    EXPECT_NEAR(origin.x, c.originWithKey.x, 1e-5);
    EXPECT_NEAR(origin.y, c.originWithKey.y, 1e-5);
    EXPECT_NEAR(origin.z, c.originWithKey.z, 1e-5);
    EXPECT_TRUE(sameInstances(before, after));
  }
}

// The angle tracks: keys that hold the formula's own value at that moment give the same scene.
TEST(SceneTracks, AKeyOfTheFormulasValueChangesNothing) {
  // The arc at t = 0: roll sin(1) x 0.1, swing -3.
  const RecordedScene before = recordScene(drawArcScene, 1.0);
  showTracks[TrackId::ArcCameraSwing].setKey({0, -1.5f, Interpolation::Step});  // -3 / (1 + 1)
  const RecordedScene keyed = recordScene(drawArcScene, 1.0);
  showTracks[TrackId::ArcCameraSwing].deleteKey(0);
  EXPECT_TRUE(sameInstances(before, keyed));
  showTracks[TrackId::ArcCameraSwing].setKey({0, 0.5f, Interpolation::Step});
  EXPECT_FALSE(sameInstances(before, recordScene(drawArcScene, 1.0)));
  showTracks[TrackId::ArcCameraSwing].deleteKey(0);
}

}  // namespace
