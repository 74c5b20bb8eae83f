#pragma once
// The start-up: one table of named stages, run in order. The program, the capture, the
// benchmark and the tests all start through it; what differs between them is the config.
#include <chrono>

namespace platform { struct Window; }

enum class WindowKind {
  Fullscreen,   // the display switched to screenWidth x screenHeight, the cursor hidden
  Windowed,     // a resizable window, no display-mode switch (--windowed; the capture's window)
  TestContext,  // a window made beforehand whose GL context is current; only the first GL state
};

struct StartupConfig {
  WindowKind window = WindowKind::Fullscreen;
  platform::Window* testWindow = nullptr;  // the window of WindowKind::TestContext
  int swapInterval = 0;                    // 0: swaps never wait for the display; 1: --vsync
  bool shown = true;                       // false: the window is never shown (a capture to standard output)
  bool music = true;                       // open and play mzk.mp3; false: no beat clock runs
  double startBeat = 0.0;                  // with music: playback starts at this beat (--start)
};

// What a stage's run returns when it has done one part of its work and must be called again:
// a stage whose work is long does it in parts ("music" a stagePart of decoding at a time,
// "shaders" a program, "captions" a picture), so that a host whose thread is shared (a page)
// can take each part in a task of its own.
inline constexpr int stageGoesOn = -1;
inline constexpr std::chrono::milliseconds stagePart{40};

struct StartupStage {
  const char* name;
  // 0 once done, stageGoesOn after a part, or the exit code once the failure's box has been shown.
  int (*run)(const StartupConfig& config);
  bool makesGlObjects = false;  // run again by rebuildGlObjects
};

// In order: "window and context", "music", "shaders", "captions", "render targets",
// "playback", "camera and lights", "show file", "screen quad". Every stage reads screenWidth and
// screenHeight as they are set before the first. "shaders" (with the vertex array object),
// "captions", "render targets" and "screen quad" make GL objects.
inline constexpr int startupStageCount = 9;
extern const StartupStage startupStages[startupStageCount];

// Runs a stage to its end: 0, or its exit code.
int runStage(const StartupStage& stage, const StartupConfig& config);

// Runs the stages in order. 0, or the exit code of the first stage that fails; no later stage runs.
int startUp(const StartupConfig& config);

// startUp one part at a time: where it has got to.
struct StartupParts {
  int stage = 0;  // the stage whose next part is due; startupStageCount once all are done
};
// Takes the next part of startUp's work: stageGoesOn while there is more, then what startUp
// returns. The calls of one start-up pass the same config. While the GL context is lost (a
// page's, between two parts) a stage that makes GL objects waits: its part does nothing and
// returns stageGoesOn.
int startUpPart(StartupParts& parts, const StartupConfig& config);

// The GL context has been taken away (a browser may take a page's) and not yet given back.
bool glContextAway();

// For a GL context that was lost and has come back empty (a browser may take a page's context
// away): the first GL state, then the stages that make GL objects, in order, with the config of
// the last startUp; the objects they make take the place of the lost ones. The window, the
// music and its playback stay as they are. A context lost again meanwhile ends the rebuild
// early with 0, and the next restore runs it whole. 0, or the exit code of the first stage that
// fails.
int rebuildGlObjects();
