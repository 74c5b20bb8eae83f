#include "show/warm_up.h"

#include <GL/glew.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "show/frame.h"
#include "show/globals.h"
#include "show/music.h"
#include "show/timeline.h"
#include "gfx/programs.h"

namespace {

constexpr std::int32_t warmUpSize = 4;  // pixels a side of the corner drawn into
constexpr int beatsPerBar = 4;          // the timeline changes from one bar to the next at the finest

bool everyProgramBuilt() {
  for (int id = 0; id < programCount; ++id) {
    if (programHandle(static_cast<ProgramId>(id)) == 0) return false;
  }
  return true;
}

using Kind = std::tuple<SceneRenderer, bool, int, ProgramId>;

// Where a warm-up has got to, between its parts.
struct Progress {
  bool begun = false;
  int beat = 0;               // the next beat to look at
  std::vector<Kind> drawn;    // the entries drawn so far
  std::int32_t width = 0;     // the window's size, restored at the end
  std::int32_t height = 0;
};
Progress progress;

}  // namespace

void warmUpShow() {
  while (warmUpShowPart()) {
  }
}

bool warmUpShowPart() {
  if (!progress.begun) {
    if (!everyProgramBuilt()) return false;  // the show does not start without them where this matters
    progress = Progress{true, 0, {}, screenWidth, screenHeight};
    screenWidth = warmUpSize;
    screenHeight = warmUpSize;
  }
  for (; progress.beat < demoBeats; progress.beat += beatsPerBar) {
    const TimelineEntry entry = timelineEntry(progress.beat);
    if (entry.quit || !entry.finalProgram) continue;
    const Kind kind{entry.scene, entry.particles, entry.caption, *entry.finalProgram};
    if (std::find(progress.drawn.begin(), progress.drawn.end(), kind) != progress.drawn.end()) continue;
    progress.drawn.push_back(kind);
    beginFrame();
    drawFrame(progress.beat);
    progress.beat += beatsPerBar;
    return true;
  }
  screenWidth = progress.width;
  screenHeight = progress.height;
  progress = Progress{};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  return false;
}
