#include "app/timeline.h"

#include <gtest/gtest.h>

#include "gfx/programs.h"
#include "scenes/scenes.h"

namespace {

struct Case {
  double beat;
  int section;
  SceneRenderer scene;
  double sceneTime;
  bool particles;
  int caption;                 // 0: none
  const GLuint* finalProgram;  // null: no passes
  double sectionTime;          // the final pass's "time"
  bool quit;
};

const Case cases[] = {
    {-0.0000142, 0, drawIntroScene, -0.0000142, false, 8, &postIntroProgram, -0.0000142, false},
    {0.0, 0, drawIntroScene, 0.0, false, 8, &postIntroProgram, 0.0, false},
    {31.99994, 0, drawIntroScene, 31.99994, false, 8, &postIntroProgram, 31.99994, false},
    {32.0, 1, drawSpiralChainsScene, 0.0, true, 0, &postEffect0Program, 0.0, false},
    {100.0, 3, drawCityScene, 36.0, true, 0, &postCityProgram, 4.0, false},
    {128.0, 4, drawBranchingTreeScene, 0.0, true, 0, &postEffect1Program, 0.0, false},
    {170.5, 5, drawArcScene, 10.5, true, 9, &postArcProgram, 10.5, false},
    {200.0, 6, drawCylinderFieldScene, 8.0, true, 0, &postCylinderFieldProgram, 8.0, false},
    {255.9, 7, drawCylinderFieldScene, 255.9 - 192.0, true, 0, &postCylinderFieldProgram, 255.9 - 224.0, false},
    {256.0, 8, drawCylinderFieldScene, 32.0, true, 1, &chromaticAberrationProgram, 0.0, false},
    {259.9, 8, drawCylinderFieldScene, 259.9 - 224.0, true, 1, &chromaticAberrationProgram, 259.9 - 256.0, false},
    {260.0, 8, drawCylinderFieldScene, 36.0, true, 2, &postEndProgram, 4.0, false},
    {264.0, 8, drawCylinderFieldScene, 40.0, true, 3, &postEndProgram, 8.0, false},
    {268.0, 8, drawCylinderFieldScene, 44.0, true, 6, &postEndProgram, 12.0, false},
    {272.0, 8, drawCylinderFieldScene, 48.0, true, 4, &postEndProgram, 16.0, false},
    {276.0, 8, drawCylinderFieldScene, 52.0, true, 5, &postEndProgram, 20.0, false},
    {280.0, 8, drawCylinderFieldScene, 56.0, true, 7, &chromaticAberrationProgram, 24.0, false},
    {284.0, 8, drawCylinderFieldScene, 60.0, true, 10, &chromaticAberrationProgram, 28.0, false},
    {290.0, 9, drawCylinderFieldScene, 34.0, true, 10, &chromaticAberrationProgram, 2.0, false},
    {292.0, 9, drawCylinderFieldScene, 36.0, true, 8, &chromaticAberrationProgram, 4.0, false},
    {303.99999999999994, 9, drawCylinderFieldScene, 303.99999999999994 - 256.0, true, 8,
     &chromaticAberrationProgram, 303.99999999999994 - 288.0, false},
    {304.0, 9, drawCylinderFieldScene, 48.0, true, 0, nullptr, 16.0, true},
    {400.0, 12, drawCylinderFieldScene, 48.0, true, 0, nullptr, 16.0, true},
};

TEST(Timeline, BeatToStep) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beat);
    const TimelineStep step = timelineStep(c.beat);
    EXPECT_EQ(step.section, c.section);
    EXPECT_EQ(step.scene, c.scene);
    EXPECT_EQ(step.sceneTime, c.sceneTime);
    EXPECT_EQ(step.particles, c.particles);
    EXPECT_EQ(step.caption, c.caption);
    EXPECT_EQ(step.finalProgram, c.finalProgram);
    EXPECT_EQ(static_cast<float>(step.sectionTime), static_cast<float>(c.sectionTime));
    EXPECT_EQ(step.quit, c.quit);
  }
}

TEST(Timeline, FourBeatCountTruncatesTowardZero) {
  EXPECT_EQ(timelineStep(-0.0000142).fourBeatCount, 0);
  EXPECT_EQ(timelineStep(255.9).fourBeatCount, 63);
  EXPECT_EQ(timelineStep(256.0).fourBeatCount, 64);
  EXPECT_EQ(timelineStep(303.99999999999994).fourBeatCount, 75);
  EXPECT_EQ(timelineStep(304.0).fourBeatCount, 76);
}

}  // namespace
