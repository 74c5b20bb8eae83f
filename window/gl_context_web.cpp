// The page's one context, WebGL 2 (OpenGL ES 3.0), asked for once and kept. What it draws stays
// on the canvas after it is shown, so that the page can read a still back. The browser may take
// it away and give it back empty (web/context_events.h).
#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5_webgl.h>

#include "web/context_events.h"
#include "window/backend.h"
#include "window/window.h"

namespace platform {

bool createLegacyContext(Window* window, std::string* error) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  EM_ASM({ EGL.contextAttributes.preserveDrawingBuffer = true; });
  SDL_GLContext context = newCurrentContext(window, error);
  if (!context) return false;
  window->context = context;
  web::listenForContextEvents();
  return true;
}

bool createForwardCompatibleContext(Window* window, int, int, std::string*) {
  return window->context != nullptr;  // the page's one context is already the newest it has
}

bool setSwapInterval(int) {
  return true;  // a page is shown on its animation frame, once a display refresh
}

// The context reads as lost from the moment the browser marks it so, before its event arrives.
bool contextLost(Window* window) {
  if (!window || window->context == nullptr) return false;
  return web::contextLostSeen() || emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context());
}

bool contextRestoreWaiting() { return web::contextRestoreWaiting(); }

void takeContextRestore() { web::takeContextRestore(); }

}  // namespace platform
