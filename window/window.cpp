// The one window on SDL2: its creation, display mode, title, cursor and user data.
#include "window/window.h"

#include <SDL2/SDL.h>

#include "window/backend.h"

namespace platform {

WindowingState& windowing() {
  static WindowingState s;
  return s;
}

void send(Window* window, const Message& message) {
  if (window && window->proc && !window->destroyed) window->proc(window, message);
}

namespace {

// Looks for a display mode of exactly width x height at 32 bits per pixel.
bool findDisplayMode(int width, int height, SDL_DisplayMode* found) {
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    if (mode.w == width && mode.h == height && SDL_BYTESPERPIXEL(mode.format) == 4) {
      *found = mode;
      return true;
    }
  }
  return false;
}

// The pixel format of the window's GL contexts: double-buffered, 8 bits a colour channel, a
// 24-bit depth buffer. Set before the window is made.
void setContextAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

Window* createWindow(const WindowSpec& spec, std::string* error) {
  WindowingState& s = windowing();
  setContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  const WindowSpec asked = windowAsShown(spec);
  SDL_DisplayMode mode;
  const bool modeAvailable = asked.fullscreen && findDisplayMode(spec.width, spec.height, &mode);
  if (asked.fullscreen) {
    // The display-mode switch happens in showWindow; until then, and wherever the mode cannot
    // be set, the window is a borderless one of the configured size at the top-left corner.
    flags |= SDL_WINDOW_BORDERLESS;
    x = 0;
    y = 0;
  } else if (asked.resizable) {
    flags |= SDL_WINDOW_RESIZABLE;
  }
  SDL_Window* sdl = SDL_CreateWindow(spec.title, x, y, spec.width, spec.height, flags);
  if (!sdl) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  auto* window = new Window;
  window->sdl = sdl;
  window->proc = spec.proc;
  s.window = window;
  if (modeAvailable && SDL_SetWindowDisplayMode(sdl, &mode) == 0) {
    SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN);
  }
  Message create;
  create.kind = MessageKind::Create;
  create.window = window;
  create.createParam = spec.createParam;
  send(window, create);
  Message size;
  size.kind = MessageKind::Size;
  size.window = window;
  SDL_GetWindowSize(sdl, &size.width, &size.height);
  send(window, size);
  return window;
}

void showWindow(Window* window) {
  SDL_ShowWindow(window->sdl);
  SDL_RaiseWindow(window->sdl);
}

void destroyWindow(Window* window) {
  if (!window || window->destroyed) return;
  Message destroy;
  destroy.kind = MessageKind::Destroy;
  destroy.window = window;
  send(window, destroy);
  window->destroyed = true;
  // The SDL window and its context stay until shutdown: the frame loop ends on the quit
  // request that normally follows, and nothing may draw into a dead context before that.
  SDL_HideWindow(window->sdl);
}

PresentObserver* presentObserver(Window* window) { return window ? window->presentObserver : nullptr; }

void setUserData(Window* window, void* data) { window->userData = data; }
void* userData(Window* window) { return window ? window->userData : nullptr; }
void showCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void setFullscreen(Window* window, bool fullscreen) {
  SDL_SetWindowFullscreen(window->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool isFullscreen(Window* window) {
  return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace platform
