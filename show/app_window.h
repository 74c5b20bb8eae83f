#pragma once
// The program's one window: its record, its GL context and its message handler.
#include <cstdint>

#include "show/frame_rate.h"
#include "window/window.h"

struct AppWindow {
  const char* title = "Demo";  // first word of the frame-rate title
  std::int32_t width = 0;      // client size in pixels; from screenWidth, then size messages
  std::int32_t height = 0;
  bool fullscreen = true;      // switch the display mode; false: a normal resizable window
  int swapInterval = 0;        // 0: swaps never wait for the display
  bool shown = true;           // false: the window stays hidden (its frames are still drawn and read)
  platform::Window* window = nullptr;
  bool showBeat = false;       // --watch: the title also shows the beat drawn and its bar

  // Creates the window at screenWidth x screenHeight with windowProc as its handler, its GL
  // context (3.3 forward-compatible where the driver offers it, else the legacy one) and the
  // first GL state. False after a failure; the boxes that go with it have been shown.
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

// The window's message handler: ties the window to its AppWindow record, follows size
// changes, turns Escape and the window's destruction into the quit request and seeks the
// music with the arrow keys (Left/Up forward by 0.25 s / 2.5 s, Right/Down back), pauses and
// resumes it with Space, toggles fullscreen with Alt+Enter and moves the music to the beat a
// Seek names (the host's seek bar; paused music stays paused); a restored GL context gets the
// start-up's GL objects anew (rebuildGlObjects). Without music (a still) the music's keys and a
// Seek do nothing. Every message is then passed on to the default handling.
std::intptr_t windowProc(platform::Window* window, const platform::Message& message);
