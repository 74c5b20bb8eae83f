// The buffer swap that shows a frame, seen by the present observer, and what the desktop's and
// the page's contexts share.
#include <SDL2/SDL.h>

#include "window/backend.h"
#include "window/window.h"

namespace platform {

SDL_GLContext newCurrentContext(Window* window, std::string* error) {
  SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
  if (context && SDL_GL_MakeCurrent(window->sdl, context) == 0) return context;
  if (error) *error = SDL_GetError();
  if (context) SDL_GL_DeleteContext(context);
  if (window->context) SDL_GL_MakeCurrent(window->sdl, window->context);
  return nullptr;
}

void setPresentObserver(Window* window, PresentObserver* observer) {
  if (window) window->presentObserver = observer;
}

void swapBuffers(Window* window) {
  if (!window || window->destroyed) return;
  if (window->presentObserver) window->presentObserver->framePresented();
  SDL_GL_SwapWindow(window->sdl);
}

}  // namespace platform
