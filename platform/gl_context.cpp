// The window's GL contexts and the buffer swap that shows a frame, seen by the present observer.
#include <SDL2/SDL.h>

#include "platform/window.h"
#include "platform/window_state.h"

namespace platform {

bool createLegacyContext(Window* window, std::string* error) {
  SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
  if (!context || SDL_GL_MakeCurrent(window->sdl, context) != 0) {
    if (error) *error = SDL_GetError();
    if (context) SDL_GL_DeleteContext(context);
    return false;
  }
  window->context = context;
  return true;
}

bool createForwardCompatibleContext(Window* window, int major, int minor, std::string* error) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
  bool made = context && SDL_GL_MakeCurrent(window->sdl, context) == 0;
  if (!made) {
    if (error) *error = SDL_GetError();
    if (context) SDL_GL_DeleteContext(context);
    if (window->context) SDL_GL_MakeCurrent(window->sdl, window->context);
    return false;
  }
  if (window->context) SDL_GL_DeleteContext(window->context);
  window->context = context;
  return true;
}

bool setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void setPresentObserver(Window* window, PresentObserver* observer) {
  if (window) window->presentObserver = observer;
}

void swapBuffers(Window* window) {
  if (!window || window->destroyed) return;
  if (window->presentObserver) window->presentObserver->framePresented();
  SDL_GL_SwapWindow(window->sdl);
}

}  // namespace platform
