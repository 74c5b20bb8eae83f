// The desktop's GL contexts: a legacy one, then a versioned forward-compatible one in its place
// where the driver offers it. A desktop context is never lost.
#include <SDL2/SDL.h>

#include "window/backend.h"
#include "window/window.h"

namespace platform {

bool createLegacyContext(Window* window, std::string* error) {
  SDL_GLContext context = newCurrentContext(window, error);
  if (!context) return false;
  window->context = context;
  return true;
}

bool createForwardCompatibleContext(Window* window, int major, int minor, std::string* error) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GLContext context = newCurrentContext(window, error);
  if (!context) return false;
  if (window->context) SDL_GL_DeleteContext(window->context);
  window->context = context;
  return true;
}

bool setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

bool contextLost(Window*) { return false; }

bool contextRestoreWaiting() { return false; }

void takeContextRestore() {}

}  // namespace platform
