// The message queue: a restored GL context first, then SDL events translated into
// platform::Message, handed out one per peekMessage call, and the posted quit once no event is
// left.
#include <SDL2/SDL.h>

#include "window/backend.h"
#include "window/window.h"

namespace platform {

namespace {

constexpr int keyF4 = 115;  // with alt, closes the window (defaultWindowProc)

// The keys the program reads; every other key is keyNone.
int keyCodeOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return keyEscape;
    case SDLK_LEFT: return keyLeft;
    case SDLK_UP: return keyUp;
    case SDLK_RIGHT: return keyRight;
    case SDLK_DOWN: return keyDown;
    case SDLK_RETURN: return keyReturn;
    case SDLK_SPACE: return keySpace;
    case SDLK_F4: return keyF4;
    default: return keyNone;
  }
}

// Translates one SDL event; false when it means nothing to the program.
bool translate(const SDL_Event& event, Message& out) {
  Window* window = windowing().window;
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
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        out.kind = MessageKind::Exposed;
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
      if (out.key == keySpace && event.key.repeat) out.key = keyNone;  // a held Space toggles once
      out.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      if (out.key == keyReturn && out.alt && !altEnterReachesWindow()) out.key = keyNone;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool peekMessage(Message& out) {
  WindowingState& s = windowing();
  if (Window* window = s.window; window && !window->destroyed && contextRestoreWaiting()) {
    takeContextRestore();
    out = Message{};
    out.kind = MessageKind::ContextRestored;
    out.window = window;
    return true;
  }
  if (s.videoUp) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (translate(event, out)) return true;
    }
  }
  if (!s.hostPosted.empty()) {
    out = s.hostPosted.front();
    s.hostPosted.pop_front();
    return true;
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

bool waitMessage(Message& out, int timeoutMs) {
  const std::uint32_t start = SDL_GetTicks();
  while (!peekMessage(out)) {
    if (!windowing().videoUp) return false;
    int left = -1;
    if (timeoutMs >= 0) {
      const std::uint32_t waited = SDL_GetTicks() - start;
      if (waited >= static_cast<std::uint32_t>(timeoutMs)) return false;
      left = timeoutMs - static_cast<int>(waited);
    }
    SDL_Event event;
    if ((left < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, left)) == 0) {
      if (left < 0) return false;  // SDL's error: nothing will come
      continue;                    // the time is up, unless a message was posted meanwhile
    }
    if (translate(event, out)) return true;
  }
  return true;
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

void postHostMessage(const Message& message) {
  WindowingState& s = windowing();
  if (!s.window || s.window->destroyed) return;
  s.hostPosted.push_back(message);
  s.hostPosted.back().window = s.window;
}

void postQuitMessage(int exitCode) {
  windowing().quitPosted = true;
  windowing().quitCode = exitCode;
}

}  // namespace platform
