// The video subsystem's start and end: which SDL video driver runs, the offscreen fallback for
// offline rendering, and the shutdown that restores the display.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "os/environment.h"
#include "window/backend.h"
#include "window/window.h"

namespace platform {

namespace {

// The drivers that show a window on a real display or a page's canvas, in SDL's order of
// preference, as SDL's comma-separated driver list ("x11,wayland"). The others (offscreen,
// dummy, KMSDRM, evdev) draw where nobody sees it or take the whole console: only
// SDL_VIDEODRIVER chooses them.
std::string windowSystemDrivers() {
  static const char* const windowSystems[] = {"x11", "wayland", "windows", "cocoa", "emscripten"};
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    for (const char* name : windowSystems) {
      if (!driver || std::strcmp(driver, name) != 0) continue;
      if (!list.empty()) list += ',';
      list += driver;
    }
  }
  return list;
}

// " (DISPLAY=:1, WAYLAND_DISPLAY not set)": what the window-system drivers were given.
std::string displayVariables() {
  std::string text;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    text += text.empty() ? " (" : ", ";
    text += value ? std::string(name) + "=" + value : std::string(name) + " not set";
  }
  return text + ")";
}

}  // namespace

void preferOffscreenVideoWithoutDisplay() {
  windowing().anyVideoDriver = true;
#ifndef _WIN32  // Windows always has its window system, and SDL's offscreen driver has no GL there
  if (std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
  setEnvironment("SDL_VIDEODRIVER", "offscreen", true);
#endif
}

bool initVideo(std::string* error) {
  WindowingState& s = windowing();
  if (s.videoUp) return true;
  std::string drivers;
  if (!s.anyVideoDriver && !std::getenv("SDL_VIDEODRIVER")) {
    drivers = windowSystemDrivers();
    if (drivers.empty()) {
      if (error) *error = "this SDL has no window-system video driver (SDL_VIDEODRIVER names another)";
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  SDL_SetMainReady();  // main is the program's own, not SDL's
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) {
      *error = SDL_GetError();
      if (!drivers.empty()) *error += displayVariables();
    }
    return false;
  }
  s.videoUp = true;
  endOnDisplayLoss();
  std::atexit(shutdown);
  return true;
}

std::uint32_t tickCount() { return SDL_GetTicks(); }

void shutdown() {
  WindowingState& s = windowing();
  if (s.window) {
    // Leaving fullscreen restores the desktop's display mode.
    SDL_SetWindowFullscreen(s.window->sdl, 0);
    if (s.window->context) SDL_GL_DeleteContext(s.window->context);
    SDL_DestroyWindow(s.window->sdl);
    delete s.window;
    s.window = nullptr;
  }
  if (SDL_WasInit(0) != 0) SDL_Quit();
  s.videoUp = false;
}

}  // namespace platform
