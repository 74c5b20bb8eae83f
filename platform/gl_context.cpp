// The window's GL contexts and the buffer swap that shows a frame, seen by the present observer.
#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "platform/window.h"
#include "platform/window_state.h"

namespace platform {

bool createLegacyContext(Window* window, std::string* error) {
#ifdef __EMSCRIPTEN__
  // A page has one context, WebGL 2 (OpenGL ES 3.0), kept for good; what it draws stays on the
  // canvas after it is shown, so that the page can read a still back.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  EM_ASM({ EGL.contextAttributes.preserveDrawingBuffer = true; });
#endif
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
#ifdef __EMSCRIPTEN__
  (void)major, (void)minor, (void)error;
  return window->context != nullptr;  // the page's one context is already the newest it has
#endif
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

bool setSwapInterval(int interval) {
#ifdef __EMSCRIPTEN__
  (void)interval;
  return true;  // a page is shown on its animation frame, once a display refresh
#else
  return SDL_GL_SetSwapInterval(interval) == 0;
#endif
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
