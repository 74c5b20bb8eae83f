// The page's one context, WebGL 2 (OpenGL ES 3.0), asked for once and kept. What it draws stays
// on the canvas after it is shown, so that the page can read a still back. The browser may take
// it away (a GPU reset, a phone switching apps, a driver update) and give it back empty: the
// canvas's webglcontextlost and webglcontextrestored events.
#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5_webgl.h>

#include "platform/window.h"
#include "platform/window_state.h"

namespace platform {
namespace {

constexpr const char* canvasTarget = "#canvas";  // the page's canvas, Module.canvas

// True prevents the event's default: a context lost without that is never restored.
EM_BOOL contextLostEvent(int, const void*, void* userData) {
  auto* window = static_cast<Window*>(userData);
  window->contextLost = true;
  window->contextRestored = false;  // a restore not yet taken belonged to the context just lost
  return EM_TRUE;
}

EM_BOOL contextRestoredEvent(int, const void*, void* userData) {
  static_cast<Window*>(userData)->contextRestored = true;
  return EM_TRUE;
}

}  // namespace

bool createLegacyContext(Window* window, std::string* error) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  EM_ASM({ EGL.contextAttributes.preserveDrawingBuffer = true; });
  SDL_GLContext context = newCurrentContext(window, error);
  if (!context) return false;
  window->context = context;
  emscripten_set_webglcontextlost_callback(canvasTarget, window, EM_FALSE, contextLostEvent);
  emscripten_set_webglcontextrestored_callback(canvasTarget, window, EM_FALSE, contextRestoredEvent);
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
  return window->contextLost || emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context());
}

}  // namespace platform
