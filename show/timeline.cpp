/*
 * Turns a beat into what is drawn by looking it up in two tables, so beats can be asked for in any
 * order. From beat 0 up to 256 a section's row settles everything. After that the cylinder field
 * and particles stay on, and the end table changes only caption and final program, bar by bar,
 * until its rows run out and the entry asks to quit.
 */
#include "show/timeline.h"

#include "scenes/scenes.h"

namespace {

// A scene lasting two sections repeats its offset in both rows, so its time runs on: beat 100 is
// section 3, city time 36.
struct SectionRow {
  SceneRenderer scene;
  double sceneOffset;  // scene time = beat - sceneOffset
  bool particles;
  int caption;
  ProgramId finalProgram;
};

// Sections 0 to 7; from section 8 on the end table applies.
const SectionRow sectionTable[8] = {
    {drawIntroScene, 0.0, false, 8, ProgramId::PostIntro},
    {drawSpiralChainsScene, 32.0, true, 0, ProgramId::PostEffect0},
    {drawCityScene, 64.0, true, 0, ProgramId::PostCity},
    {drawCityScene, 64.0, true, 0, ProgramId::PostCity},
    {drawBranchingTreeScene, 128.0, true, 0, ProgramId::PostEffect1},
    {drawArcScene, 160.0, true, 9, ProgramId::PostArc},
    {drawCylinderFieldScene, 192.0, true, 0, ProgramId::PostCylinderField},
    {drawCylinderFieldScene, 192.0, true, 0, ProgramId::PostCylinderField},
};

struct EndRow {
  int caption;
  ProgramId finalProgram;
};

// Bars 64 to 75 (beats 256 to 304): greetings, credits, thanks, title.
constexpr std::int32_t firstEndBar = 64;
const EndRow endTable[12] = {
    {1, ProgramId::ChromaticAberration},  {2, ProgramId::PostEnd},
    {3, ProgramId::PostEnd},              {6, ProgramId::PostEnd},
    {4, ProgramId::PostEnd},              {5, ProgramId::PostEnd},
    {7, ProgramId::ChromaticAberration},  {10, ProgramId::ChromaticAberration},
    {10, ProgramId::ChromaticAberration}, {8, ProgramId::ChromaticAberration},
    {8, ProgramId::ChromaticAberration},  {8, ProgramId::ChromaticAberration},
};

}  // namespace

TimelineEntry timelineEntry(double beat) {
  TimelineEntry entry;
  entry.section = static_cast<std::int32_t>(beat * 0.03125);
  entry.bar = static_cast<std::int32_t>(beat * 0.25);
  entry.sectionTime = beat - 32.0 * entry.section;
  if (entry.section >= 0 && entry.section < 8) {
    const SectionRow& row = sectionTable[entry.section];
    entry.scene = row.scene;
    entry.sceneTime = beat - row.sceneOffset;
    entry.particles = row.particles;
    entry.caption = row.caption;
    entry.finalProgram = row.finalProgram;
    return entry;
  }
  entry.scene = drawCylinderFieldScene;
  // Each end section replays scene times 32 to 64: beat 256 gives 256 - 32 * 7 = 32, and so does
  // beat 288.
  entry.sceneTime = beat - 32.0 * (entry.section - 1);
  entry.particles = true;
  const std::int32_t endIndex = entry.bar - firstEndBar;
  // Beat 304 is bar 76, index 12: finalProgram stays empty. Beats of -32 and below also end here.
  if (endIndex < 0 || endIndex >= 12) {
    entry.quit = true;
    return entry;
  }
  entry.caption = endTable[endIndex].caption;
  entry.finalProgram = endTable[endIndex].finalProgram;
  return entry;
}
