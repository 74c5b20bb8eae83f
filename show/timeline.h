#pragma once
// The timeline: the running order's entries, each from its first beat for its length with its
// scene, particle layer, caption and final post-processing program, from beat 0 to the end,
// beat 304 (demoBeats, show/music.h), with neither gap nor overlap. A pure function of the beat and the running order in force.
#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/instance_sink.h"
#include "gfx/program_id.h"

using SceneRenderer = void (*)(double sceneTime, InstanceSink& out);

// What the timeline draws at one beat.
struct TimelineEntry {
  std::int32_t section = 0;        // trunc(beat * 0.03125)
  std::int32_t bar = 0;            // trunc(beat * 0.25): four beats a bar
  double sectionTime = 0.0;        // beat - the entry's lookFrom; the final pass's "time"
  SceneRenderer scene = nullptr;
  double sceneTime = 0.0;
  bool particles = false;          // draw the particle layer with the beat time
  int caption = 0;                 // 1..10, or 0 for none
  std::optional<ProgramId> finalProgram;  // the final pass's program; none past the end
  bool quit = false;               // past the end: no caption, no passes, the quit request
};

// One entry of the running order: beats firstBeat up to, not including, firstBeat + length.
struct RunningOrderEntry {
  double firstBeat = 0.0;  // beats
  double length = 0.0;     // beats, > 0
  SceneRenderer scene = nullptr;
  double sceneFrom = 0.0;  // the scene's time is beat - sceneFrom
  bool particles = false;  // draw the particle layer with the beat time
  int caption = 0;         // 1..10, or 0 for none
  ProgramId look = ProgramId::PostIntro;  // the final pass's program
  double lookFrom = 0.0;   // the look's "time" is beat - lookFrom

  bool operator==(const RunningOrderEntry&) const = default;
};
using RunningOrder = std::vector<RunningOrderEntry>;

// The running order built into the program: 32-beat sections, the last cut into bars of four
// beats (the greetings, the credits, the thanks and the title).
const RunningOrder& builtInRunningOrder();

// The running order the timeline follows; the built-in one until another is put in its place.
// Set on the frame's thread only, between frames.
void useRunningOrder(const RunningOrder& order);
const RunningOrder& runningOrder();

// The entry in force at `beat`: a beat before 0 is the first entry's, from the end on (or NaN)
// the quit request. Section and bar are the beat's 32- and 4-beat counts, truncated toward zero.
TimelineEntry timelineEntry(double beat);

// Scenes and looks by the names the show file gives them.
struct SceneName {
  const char* name;
  SceneRenderer scene;
};
extern const SceneName sceneNames[6];
struct LookName {
  const char* name;  // the look's fragment shader, without ".frag"
  ProgramId look;
};
extern const LookName lookNames[8];

// The timeline's parts by name, as a viewer's seek bar shows them: each from its first beat to
// the next one's, the last to the demo's end. The page's build reads this table
// (packaging/web/assemble.cmake): one row a line, as {"name", first beat}.
struct NamedPart {
  const char* name;
  double firstBeat;
};
inline constexpr NamedPart namedParts[] = {
    {"intro", 0},
    {"spiral chains", 32},
    {"city", 64},
    {"tree", 128},
    {"arc", 160},
    {"cylinder field", 192},
    {"greetings", 256},
    {"credits", 280},
    {"thanks", 284},
    {"title", 292},
};
