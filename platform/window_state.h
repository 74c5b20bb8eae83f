#pragma once
// Internal to the platform layer: the state its windowing files share (window.cpp, video.cpp,
// gl_context*.cpp, messages.cpp, message_box.cpp). Nothing outside platform/ includes it; the
// public interface is platform/window.h.
#include <SDL2/SDL.h>

#include <deque>
#include <string>

#include "platform/window.h"

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;  // the current GL context, or null before the first one
  WindowProc proc = nullptr;
  void* userData = nullptr;
  PresentObserver* presentObserver = nullptr;
  bool destroyed = false;  // after destroyWindow: no more messages, the SDL window hidden
  bool contextLost = false;      // the browser took the context; cleared when its restore is taken
  bool contextRestored = false;  // the browser gave the context back: a ContextRestored waits
};

struct WindowingState {
  bool videoUp = false;                // initVideo succeeded and shutdown has not run since
  Window* window = nullptr;            // the one window, or null
  std::deque<Message> hostPosted;     // postHostMessage's, oldest first
  bool quitPosted = false;
  int quitCode = 0;
  bool anyVideoDriver = false;         // preferOffscreenVideoWithoutDisplay was called
};

// The layer's one windowing state, made on first use.
WindowingState& windowing();

// The window `spec` asks for as this system shows it: as asked on a desktop; in a page, the
// canvas (window_desktop.cpp, window_web.cpp).
WindowSpec windowAsShown(const WindowSpec& spec);
// Whether Alt+Enter reaches the window as a key (its proc's fullscreen toggle): on a desktop; a
// page has its own fullscreen, its F key and button (window_desktop.cpp, window_web.cpp).
bool altEnterReachesWindow();

// A context for the window with the GL attributes as set, made current. Null with SDL's reason
// when it cannot be made or made current; the window's context, if any, is then current again.
SDL_GLContext newCurrentContext(Window* window, std::string* error);

// Calls the window's proc with `message`, unless there is none or the window is destroyed.
void send(Window* window, const Message& message);

// Once the video subsystem is up: ends the process when its connection to the display breaks,
// where that would otherwise hang the exit (X11); elsewhere nothing.
void endOnDisplayLoss();
// Shows the error box itself (message_box_desktop.cpp: a modal box; message_box_web.cpp: the
// page's failure text); showMessageBox has written its text to standard error.
void presentMessageBox(const char* caption, const char* text);

}  // namespace platform
