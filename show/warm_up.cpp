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

}  // namespace

void warmUpShow() {
  if (!everyProgramBuilt()) return;  // the show does not start without them where this matters
  const std::int32_t width = screenWidth;
  const std::int32_t height = screenHeight;
  screenWidth = warmUpSize;
  screenHeight = warmUpSize;
  using Kind = std::tuple<SceneRenderer, bool, int, ProgramId>;
  std::vector<Kind> drawn;
  for (int beat = 0; beat < demoBeats; beat += beatsPerBar) {
    const TimelineEntry entry = timelineEntry(beat);
    if (entry.quit || !entry.finalProgram) continue;
    const Kind kind{entry.scene, entry.particles, entry.caption, *entry.finalProgram};
    if (std::find(drawn.begin(), drawn.end(), kind) != drawn.end()) continue;
    drawn.push_back(kind);
    beginFrame();
    drawFrame(beat);
  }
  screenWidth = width;
  screenHeight = height;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}
