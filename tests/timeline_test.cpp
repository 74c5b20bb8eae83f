/*
 * Checks the mapping from a beat to what is shown: section, scene and its time, particles,
 * caption, final pass and quit. One table pins the entry at chosen beats, many of them right at or
 * just before a change. Further tests cover the bar number, the link from program ids to shader
 * rows, and the named parts, whose first beats are fed back through timelineEntry.
 */
#include "show/timeline.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "gfx/programs.h"
#include "scenes/scenes.h"

namespace {

struct Case {
  double beat;
  int section;
  SceneRenderer scene;
  // Counted from a start that need not be the section's: at beat 100 the city is 36 beats in (100
  // - 64), while section 3, begun at 96, is only 4 beats in.
  double sceneTime;
  bool particles;
  int caption;                            // 0: none
  std::optional<ProgramId> finalProgram;  // none: no passes
  double sectionTime;                     // the final pass's "time"
  bool quit;
};

// Sections are 32 beats long, so beat 170.5 falls in section 5, which began at 160. From 304 on
// the entry asks to quit, and both times stay at their values for 304 (48 and 16) even at beat
// 400, though the section number goes on to 12. 303.99999999999994 is the last double below 304
// and must not quit yet. Differences such as 255.9 - 192.0 are written out because the literal
// 63.9 need not be the same double.
const Case cases[] = {
    {-0.0000142, 0, drawIntroScene, -0.0000142, false, 8, ProgramId::PostIntro, -0.0000142, false},
    {0.0, 0, drawIntroScene, 0.0, false, 8, ProgramId::PostIntro, 0.0, false},
    {31.99994, 0, drawIntroScene, 31.99994, false, 8, ProgramId::PostIntro, 31.99994, false},
    {32.0, 1, drawSpiralChainsScene, 0.0, true, 0, ProgramId::PostEffect0, 0.0, false},
    {100.0, 3, drawCityScene, 36.0, true, 0, ProgramId::PostCity, 4.0, false},
    {128.0, 4, drawBranchingTreeScene, 0.0, true, 0, ProgramId::PostEffect1, 0.0, false},
    {170.5, 5, drawArcScene, 10.5, true, 9, ProgramId::PostArc, 10.5, false},
    {200.0, 6, drawCylinderFieldScene, 8.0, true, 0, ProgramId::PostCylinderField, 8.0, false},
    {255.9, 7, drawCylinderFieldScene, 255.9 - 192.0, true, 0, ProgramId::PostCylinderField, 255.9 - 224.0, false},
    {256.0, 8, drawCylinderFieldScene, 32.0, true, 1, ProgramId::ChromaticAberration, 0.0, false},
    {259.9, 8, drawCylinderFieldScene, 259.9 - 224.0, true, 1, ProgramId::ChromaticAberration, 259.9 - 256.0, false},
    {260.0, 8, drawCylinderFieldScene, 36.0, true, 2, ProgramId::PostEnd, 4.0, false},
    {264.0, 8, drawCylinderFieldScene, 40.0, true, 3, ProgramId::PostEnd, 8.0, false},
    {268.0, 8, drawCylinderFieldScene, 44.0, true, 6, ProgramId::PostEnd, 12.0, false},
    {272.0, 8, drawCylinderFieldScene, 48.0, true, 4, ProgramId::PostEnd, 16.0, false},
    {276.0, 8, drawCylinderFieldScene, 52.0, true, 5, ProgramId::PostEnd, 20.0, false},
    {280.0, 8, drawCylinderFieldScene, 56.0, true, 7, ProgramId::ChromaticAberration, 24.0, false},
    {284.0, 8, drawCylinderFieldScene, 60.0, true, 10, ProgramId::ChromaticAberration, 28.0, false},
    {290.0, 9, drawCylinderFieldScene, 34.0, true, 10, ProgramId::ChromaticAberration, 2.0, false},
    {292.0, 9, drawCylinderFieldScene, 36.0, true, 8, ProgramId::ChromaticAberration, 4.0, false},
    {303.99999999999994, 9, drawCylinderFieldScene, 303.99999999999994 - 256.0, true, 8,
     ProgramId::ChromaticAberration, 303.99999999999994 - 288.0, false},
    {304.0, 9, drawCylinderFieldScene, 48.0, true, 0, std::nullopt, 16.0, true},
    {400.0, 12, drawCylinderFieldScene, 48.0, true, 0, std::nullopt, 16.0, true},
};

TEST(Timeline, BeatToEntry) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beat);
    const TimelineEntry entry = timelineEntry(c.beat);
    EXPECT_EQ(entry.section, c.section);
    EXPECT_EQ(entry.scene, c.scene);
    // Exact in double, unlike sectionTime below, which only has to agree once narrowed to float.
    EXPECT_EQ(entry.sceneTime, c.sceneTime);
    EXPECT_EQ(entry.particles, c.particles);
    EXPECT_EQ(entry.caption, c.caption);
    EXPECT_EQ(entry.finalProgram, c.finalProgram);
    EXPECT_EQ(static_cast<float>(entry.sectionTime), static_cast<float>(c.sectionTime));
    EXPECT_EQ(entry.quit, c.quit);
  }
}

// A bar is 4 beats: 255.9 / 4 = 63.975 gives 63. The tiny negative beat tells truncation from
// floor, which would give -1.
TEST(Timeline, BarTruncatesTowardZero) {
  EXPECT_EQ(timelineEntry(-0.0000142).bar, 0);
  EXPECT_EQ(timelineEntry(255.9).bar, 63);
  EXPECT_EQ(timelineEntry(256.0).bar, 64);
  EXPECT_EQ(timelineEntry(303.99999999999994).bar, 75);
  EXPECT_EQ(timelineEntry(304.0).bar, 76);
}

// The timeline names programs by id; each id must reach the row of its own shaders.
TEST(Timeline, ProgramIdsNameTheirRows) {
  const std::pair<ProgramId, std::string> rows[] = {
      {ProgramId::Phong, "phong.frag"},
      {ProgramId::ScreenQuad, "screenquad.frag"},
      {ProgramId::ChromaticAberration, "chromaticaberration.frag"},
      {ProgramId::TextShader, "textshader.frag"},
      {ProgramId::PostIntro, "post_intro.frag"},
      {ProgramId::PostEffect0, "post_effect0.frag"},
      {ProgramId::PostCity, "post_city.frag"},
      {ProgramId::PostEffect1, "post_effect1.frag"},
      {ProgramId::PostArc, "post_arc.frag"},
      {ProgramId::PostCylinderField, "post_cylinderfield.frag"},
      {ProgramId::PostEnd, "post_end.frag"},
  };
  for (const auto& [id, fragmentFile] : rows) {
    // The id's value is used as the row index, so a row inserted or moved without the same change
    // in ProgramId fails here.
    const ProgramRow& row = programTable[static_cast<int>(id)];
    EXPECT_EQ(row.id, id) << fragmentFile;
    // fragmentFile is a std::string on the expected side, so the text is compared and not the
    // pointer.
    EXPECT_EQ(row.fragmentFile, fragmentFile);
  }
}

// The seek bar's names: each part begins where its scene or its caption first shows (the end's
// captions: 1 "Greetings To", 7 "Creators", 10 "Special Thanks", 8 "Demo Name"), and the beat
// before it shows something else.
TEST(Timeline, NamedPartsBeginWhereTheirPictureDoes) {
  const struct {
    const char* name;
    SceneRenderer scene;
    int caption;
  } expected[] = {
      {"intro", drawIntroScene, 8},          {"spiral chains", drawSpiralChainsScene, 0},
      {"city", drawCityScene, 0},            {"tree", drawBranchingTreeScene, 0},
      {"arc", drawArcScene, 9},              {"cylinder field", drawCylinderFieldScene, 0},
      {"greetings", drawCylinderFieldScene, 1}, {"credits", drawCylinderFieldScene, 7},
      {"thanks", drawCylinderFieldScene, 10},   {"title", drawCylinderFieldScene, 8},
  };
  // Must stop the test on a mismatch, because the loop uses one index for both arrays.
  ASSERT_EQ(std::size(namedParts), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const NamedPart& part = namedParts[i];
    SCOPED_TRACE(part.name);
    EXPECT_EQ(std::string(part.name), expected[i].name);
    const TimelineEntry first = timelineEntry(part.firstBeat);
    EXPECT_EQ(first.scene, expected[i].scene);
    EXPECT_EQ(first.caption, expected[i].caption);
    // The first part has no predecessor to compare with; it must start exactly at beat 0.
    if (i == 0) {
      EXPECT_EQ(part.firstBeat, 0.0);
      continue;
    }
    EXPECT_GT(part.firstBeat, namedParts[i - 1].firstBeat);
    // A quarter beat earlier, either the scene or the caption must differ. Greetings continues the
    // cylinder field's scene, so there only the caption tells them apart: 0 before, 1 from the
    // start.
    const TimelineEntry before = timelineEntry(part.firstBeat - 0.25);
    EXPECT_TRUE(before.scene != first.scene || before.caption != first.caption);
  }
  // The last part has to start before the beat that ends the show, or seeking to it would quit at
  // once.
  EXPECT_FALSE(timelineEntry(namedParts[std::size(namedParts) - 1].firstBeat).quit);
}

}  // namespace
