#pragma once
// The program's one window and its GL context.
#include <cstdint>

#include "show/frame_rate.h"

namespace platform { struct Window; }

struct AppWindow {
  const char* title = "Demo";  // first word of the frame-rate title
  std::int32_t width = 0;      // client size in pixels; from screenWidth, then size messages
  std::int32_t height = 0;
  bool fullscreen = true;      // switch the display mode; false: a normal resizable window
  int swapInterval = 0;        // 0: swaps never wait for the display
  bool shown = true;           // false: the window stays hidden (its frames are still drawn and read)
  platform::Window* window = nullptr;
  bool showBeat = false;       // --watch: the title also shows the beat drawn and its bar

  // Creates the window at screenWidth x screenHeight, its GL context (3.3 forward-compatible
  // where the driver offers it, else the legacy one) and the first GL state. False after a
  // failure; the boxes that go with it have been shown.
  bool create();
  // Counts the frame at `beat`; a little more than once a second writes "Demo FPS: n" into the
  // title, with showBeat "Demo FPS: n | beat 212.4 bar 53" (bar = floor(beat / 4): four beats a bar).
  void updateTitle(double beat);
};

// The first GL state of the window's context: clear colour, front face, no culling, depth
// test on, and the window's buffers cleared once.
void applyInitialGlState();

// Frames counted for the title, from the process-wide tick count.
extern FrameRateCounter titleFrameCounter;
