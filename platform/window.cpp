// The windowing side of the platform layer on SDL2. One window at a time; its messages are SDL
// events translated into platform::Message and handed out one per peekMessage call.
#include "platform/window.h"

#include <SDL2/SDL.h>
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/environment.h"

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  WindowProc proc = nullptr;
  void* userData = nullptr;
  PresentObserver* presentObserver = nullptr;
  bool destroyed = false;
};

namespace {

constexpr int keyF4 = 115;

struct State {
  bool videoUp = false;
  Window* window = nullptr;            // the one window, or null
  std::deque<Message> queue;           // messages queued by the layer itself
  bool quitPosted = false;
  int quitCode = 0;
  bool anyVideoDriver = false;         // preferOffscreenVideoWithoutDisplay was called
};

State& state() {
  static State s;
  return s;
}

void send(Window* window, const Message& message) {
  if (window && window->proc && !window->destroyed) window->proc(window, message);
}

int keyCodeOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return keyEscape;
    case SDLK_LEFT: return keyLeft;
    case SDLK_UP: return keyUp;
    case SDLK_RIGHT: return keyRight;
    case SDLK_DOWN: return keyDown;
    case SDLK_RETURN: return keyReturn;
    case SDLK_F4: return keyF4;
    default:
      if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
      if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
      if (key == SDLK_SPACE) return ' ';
      return keyNone;
  }
}

// Translates one SDL event; false when it means nothing to the program.
bool translate(const SDL_Event& event, Message& out) {
  Window* window = state().window;
  if (!window || window->destroyed) return false;
  out = Message{};
  out.window = window;
  switch (event.type) {
    case SDL_QUIT:
      out.kind = MessageKind::Close;
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        out.kind = MessageKind::Close;
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        out.kind = MessageKind::Size;
        out.width = event.window.data1;
        out.height = event.window.data2;
        return true;
      }
      return false;
    case SDL_KEYDOWN:
      out.kind = MessageKind::KeyDown;
      out.key = keyCodeOf(event.key.keysym.sym);
      out.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      return true;
    default:
      return false;
  }
}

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

// The drivers that show a window on a real display, in SDL's order of preference, as SDL's
// comma-separated driver list ("x11,wayland"). The others (offscreen, dummy, KMSDRM, evdev)
// draw where nobody sees it or take the whole console: only SDL_VIDEODRIVER chooses them.
std::string windowSystemDrivers() {
  static const char* const windowSystems[] = {"x11", "wayland", "windows", "cocoa"};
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

void setContextAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

#ifdef _WIN32
void endOnDisplayLoss() {}  // no X connection to lose
#else
// Xlib ends the process with exit(1) when the connection to the X server breaks (the server
// died or dropped us); exit would then run shutdown, whose SDL calls wait forever on the dead
// connection. This handler ends the process the same way without the exit handlers: there is
// no display left to restore. Installed when SDL runs on X11 (libX11 is then loaded).
int onDisplayLost(void*) {
  std::fputs("video: the connection to the display was lost\n", stderr);
  std::fflush(nullptr);
  std::_Exit(1);
}

void endOnDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using IoErrorHandler = int (*)(void*);
  using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
  if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(onDisplayLost);
  dlclose(x11);  // still loaded by SDL
}
#endif

}  // namespace

void preferOffscreenVideoWithoutDisplay() {
  state().anyVideoDriver = true;
#ifndef _WIN32  // Windows always has its window system, and SDL's offscreen driver has no GL there
  if (std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
  setEnvironment("SDL_VIDEODRIVER", "offscreen", true);
#endif
}

bool initVideo(std::string* error) {
  State& s = state();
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

Window* createWindow(const WindowSpec& spec, std::string* error) {
  State& s = state();
  setContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  SDL_DisplayMode mode;
  const bool modeAvailable = spec.fullscreen && findDisplayMode(spec.width, spec.height, &mode);
  if (spec.fullscreen) {
    // The display-mode switch happens in showWindow; until then, and wherever the mode cannot
    // be set, the window is a borderless one of the configured size at the top-left corner.
    flags |= SDL_WINDOW_BORDERLESS;
    x = 0;
    y = 0;
  } else if (spec.resizable) {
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

void setUserData(Window* window, void* data) { window->userData = data; }
void* userData(Window* window) { return window ? window->userData : nullptr; }
void setTitle(Window* window, const char* title) { SDL_SetWindowTitle(window->sdl, title); }
void showCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void setFullscreen(Window* window, bool fullscreen) {
  SDL_SetWindowFullscreen(window->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool isFullscreen(Window* window) {
  return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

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

bool peekMessage(Message& out) {
  State& s = state();
  if (!s.queue.empty()) {
    out = s.queue.front();
    s.queue.pop_front();
    return true;
  }
  if (s.videoUp) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (translate(event, out)) return true;
    }
  }
  if (s.quitPosted) {
    s.quitPosted = false;
    out = Message{};
    out.kind = MessageKind::Quit;
    out.exitCode = s.quitCode;
    return true;
  }
  return false;
}

void dispatchMessage(const Message& message) {
  if (message.kind == MessageKind::Quit) return;
  send(message.window, message);
}

std::intptr_t defaultWindowProc(Window* window, const Message& message) {
  const bool altF4 = message.kind == MessageKind::KeyDown && message.alt && message.key == keyF4;
  if (message.kind == MessageKind::Close || altF4) destroyWindow(window);
  return 0;
}

void postQuitMessage(int exitCode) {
  state().quitPosted = true;
  state().quitCode = exitCode;
}

namespace {
bool messageBoxesShown = true;
}  // namespace

void setMessageBoxesShown(bool shown) { messageBoxesShown = shown; }

void showMessageBox(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  if (!messageBoxesShown) return;
  Window* window = state().window;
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

std::uint32_t tickCount() { return SDL_GetTicks(); }

void shutdown() {
  State& s = state();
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
