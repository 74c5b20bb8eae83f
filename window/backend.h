#pragma once
// The contract between the window and its backends: the state they share and what each system
// answers for itself. Only the window's own files include it; everyone else reads the window
// through its face, window.h.
#include <SDL2/SDL.h>

#include <deque>
#include <string>

#include "window/message.h"

namespace platform {

struct WindowSpec;
class PresentObserver;

struct Window {
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;  // the current GL context, or null before the first one
  WindowProc proc = nullptr;
  void* userData = nullptr;
  PresentObserver* presentObserver = nullptr;
  bool destroyed = false;  // after destroyWindow: no more messages, the SDL window hidden
};

struct WindowingState {
  bool videoUp = false;                // initVideo succeeded and shutdown has not run since
  Window* window = nullptr;            // the one window, or null
  std::deque<Message> hostPosted;     // postHostMessage's, oldest first
  bool quitPosted = false;
  int quitCode = 0;
  bool anyVideoDriver = false;         // preferOffscreenVideoWithoutDisplay was called
};

// The process's one windowing state, made on first use.
WindowingState& windowing();

// The window `spec` asks for as this system shows it: as asked on a desktop; in a page, the
// canvas, never fullscreen or resizable by the program.
WindowSpec windowAsShown(const WindowSpec& spec);
// Whether Alt+Enter reaches the window as a key (its proc's fullscreen toggle): on a desktop; a
// page has its own fullscreen, its F key and button.
bool altEnterReachesWindow();

// A context for the window with the GL attributes as set, made current. Null with SDL's reason
// when it cannot be made or made current; the window's context, if any, is then current again.
SDL_GLContext newCurrentContext(Window* window, std::string* error);

// Takes the restore that contextRestoreWaiting reports, for its ContextRestored message: the
// context counts as lost no more.
void takeContextRestore();

// Calls the window's proc with `message`, unless there is none or the window is destroyed.
void send(Window* window, const Message& message);

// Once the video subsystem is up: ends the process when its connection to the display breaks,
// where that would otherwise hang the exit (X11); elsewhere nothing.
void endOnDisplayLoss();
// Shows the error box itself: a modal box on a desktop, the page's failure text in a browser;
// showMessageBox has written its text to standard error.
void presentMessageBox(const char* caption, const char* text);

}  // namespace platform
