// The modal error box of a desktop.
#include <SDL2/SDL.h>

#include <csignal>

#include "window/backend.h"
#include "window/window.h"

namespace platform {

void presentMessageBox(const char* caption, const char* text) {
  Window* window = windowing().window;
  // Fullscreen would keep the box behind the window: leave the display mode first.
  if (window && !window->destroyed && isFullscreen(window)) SDL_SetWindowFullscreen(window->sdl, 0);
  // While the box waits for its OK, SIGINT and SIGTERM end the process as usual: SDL's own
  // handlers only queue a quit event, which the box's event loop never looks at.
#ifdef _WIN32
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
#else
  struct sigaction interrupt, terminate, byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigaction(SIGINT, &byDefault, &interrupt);
  sigaction(SIGTERM, &byDefault, &terminate);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
  sigaction(SIGINT, &interrupt, nullptr);
  sigaction(SIGTERM, &terminate, nullptr);
#endif
}

}  // namespace platform
