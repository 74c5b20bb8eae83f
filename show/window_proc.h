#pragma once
#include <cstdint>

#include "platform/window.h"

// The window's message handler: ties the window to its AppWindow record, follows size
// changes, turns Escape and the window's destruction into the quit request and seeks the
// music with the arrow keys (Left/Up forward by 0.25 s / 2.5 s, Right/Down back), pauses and
// resumes it with Space, toggles fullscreen with Alt+Enter and moves the music to the beat a
// Seek names (the host's seek bar; paused music stays paused); a restored GL context gets the
// start-up's GL objects anew (rebuildGlObjects). Without music (a still) the music's keys and a
// Seek do nothing. Every message is then passed on to the
// default handling.
std::intptr_t windowProc(platform::Window* window, const platform::Message& message);
