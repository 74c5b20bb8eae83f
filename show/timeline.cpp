#include "show/timeline.h"

#include <algorithm>

#include "scenes/scenes.h"
#include "show/music.h"

const SceneName sceneNames[6] = {
    {"intro", drawIntroScene},
    {"spiral_chains", drawSpiralChainsScene},
    {"city", drawCityScene},
    {"tree", drawBranchingTreeScene},
    {"arc", drawArcScene},
    {"cylinder_field", drawCylinderFieldScene},
};

const LookName lookNames[8] = {
    {"post_intro", ProgramId::PostIntro},
    {"post_effect0", ProgramId::PostEffect0},
    {"post_city", ProgramId::PostCity},
    {"post_effect1", ProgramId::PostEffect1},
    {"post_arc", ProgramId::PostArc},
    {"post_cylinderfield", ProgramId::PostCylinderField},
    {"post_end", ProgramId::PostEnd},
    {"chromaticaberration", ProgramId::ChromaticAberration},
};

namespace {

// Sections 0 to 7 of 32 beats, then bars 64 to 75 (beats 256 to 304) of four: the greetings,
// the credits, the thanks and the title. A section's look starts its time at the section's
// first beat; the end's scene replays the field's second half from beat 256 and again from 288.
RunningOrder makeBuiltInRunningOrder() {
  constexpr ProgramId chromatic = ProgramId::ChromaticAberration;
  constexpr ProgramId end = ProgramId::PostEnd;
  RunningOrder order = {
      {0, 32, drawIntroScene, 0, false, 8, ProgramId::PostIntro, 0},
      {32, 32, drawSpiralChainsScene, 32, true, 0, ProgramId::PostEffect0, 32},
      {64, 32, drawCityScene, 64, true, 0, ProgramId::PostCity, 64},
      {96, 32, drawCityScene, 64, true, 0, ProgramId::PostCity, 96},
      {128, 32, drawBranchingTreeScene, 128, true, 0, ProgramId::PostEffect1, 128},
      {160, 32, drawArcScene, 160, true, 9, ProgramId::PostArc, 160},
      {192, 32, drawCylinderFieldScene, 192, true, 0, ProgramId::PostCylinderField, 192},
      {224, 32, drawCylinderFieldScene, 192, true, 0, ProgramId::PostCylinderField, 224},
  };
  // The end's captions by bar; the five greetings in the order 2, 3, 6, 4, 5.
  const int endCaptions[12] = {1, 2, 3, 6, 4, 5, 7, 10, 10, 8, 8, 8};
  const ProgramId endLooks[12] = {chromatic, end, end, end, end, end,
                                  chromatic, chromatic, chromatic, chromatic, chromatic, chromatic};
  for (int i = 0; i < 12; ++i) {
    const double first = 256.0 + 4.0 * i;
    const double from = first < 288.0 ? 256.0 : 288.0;
    order.push_back({first, 4, drawCylinderFieldScene, from - 32.0, true, endCaptions[i], endLooks[i], from});
  }
  return order;
}

const RunningOrder* inForce = &builtInRunningOrder();

}  // namespace

const RunningOrder& builtInRunningOrder() {
  static const RunningOrder order = makeBuiltInRunningOrder();
  return order;
}

void useRunningOrder(const RunningOrder& order) {
  // Kept for the rest of the run: an entry handed out is never freed under a frame.
  static RunningOrder held;
  held = order;
  inForce = &held;
}

const RunningOrder& runningOrder() { return *inForce; }

TimelineEntry timelineEntry(double beat) {
  TimelineEntry entry;
  entry.section = static_cast<std::int32_t>(beat * 0.03125);
  entry.bar = static_cast<std::int32_t>(beat * 0.25);
  const RunningOrder& order = *inForce;
  if (!(beat < demoBeats) || order.empty()) {
    // Past the end: the field's second half runs on under the quit request.
    entry.sectionTime = beat - 32.0 * entry.section;
    entry.scene = drawCylinderFieldScene;
    entry.sceneTime = beat - 32.0 * (entry.section - 1);
    entry.particles = true;
    entry.quit = true;
    return entry;
  }
  // The last entry whose first beat is at or before the beat; the first for a beat before 0.
  auto next = std::upper_bound(order.begin(), order.end(), beat,
                               [](double b, const RunningOrderEntry& e) { return b < e.firstBeat; });
  const RunningOrderEntry& row = next == order.begin() ? *next : *(next - 1);
  entry.sectionTime = beat - row.lookFrom;
  entry.scene = row.scene;
  entry.sceneTime = beat - row.sceneFrom;
  entry.particles = row.particles;
  entry.caption = row.caption;
  entry.finalProgram = row.look;
  return entry;
}
