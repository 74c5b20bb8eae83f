#pragma once
// The timeline: 32-beat sections, the last cut into bars of four beats, each with its scene,
// particle layer, caption and final post-processing program. A pure function of the beat.
#include <cstdint>
#include <optional>

#include "geometry/instance_sink.h"
#include "gfx/program_id.h"

using SceneRenderer = void (*)(double sceneTime, InstanceSink& out);

// What the timeline draws at one beat.
struct TimelineEntry {
  std::int32_t section = 0;        // trunc(beat * 0.03125)
  std::int32_t bar = 0;            // trunc(beat * 0.25): four beats a bar
  double sectionTime = 0.0;        // beat - 32 * section; the final pass's "time"
  SceneRenderer scene = nullptr;
  double sceneTime = 0.0;
  bool particles = false;          // draw the particle layer with the beat time
  int caption = 0;                 // 1..10, or 0 for none
  std::optional<ProgramId> finalProgram;  // the final pass's program; none past the end
  bool quit = false;               // past the end: no caption, no passes, the quit request
};

TimelineEntry timelineEntry(double beat);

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
