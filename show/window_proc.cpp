// The window's message handler, windowProc: the keys, the window's size and fullscreen, the
// host's seeks and a restored GL context.
#include "show/app_window.h"

#include <GL/glew.h>

#include "show/globals.h"
#include "show/music.h"
#include "show/startup.h"

namespace {

void seekBy(std::int64_t bytes) { seekMusic(musicStream->position() + bytes); }

// Alt+Enter: fullscreen at the desktop's size <-> a window; the cursor shows in a window only.
// The picture keeps its screenWidth x screenHeight size either way.
void toggleFullscreen(platform::Window* window) {
  const bool fullscreen = !platform::isFullscreen(window);
  platform::setFullscreen(window, fullscreen);
  platform::showCursor(!fullscreen);
  if (auto* record = static_cast<AppWindow*>(platform::userData(window))) record->fullscreen = fullscreen;
}

void keyDown(platform::Window* window, const platform::Message& message) {
  // Without music (a still) the keys that move or pause it do nothing.
  if (!musicStream && message.key != platform::keyEscape && message.key != platform::keyReturn) return;
  switch (message.key) {
    case platform::keyEscape: platform::postQuitMessage(0); break;
    case platform::keyLeft: seekBy(shortSeekBytes); break;
    case platform::keyUp: seekBy(longSeekBytes); break;
    case platform::keyRight: seekBy(-shortSeekBytes); break;
    case platform::keyDown: seekBy(-longSeekBytes); break;
    case platform::keySpace: toggleMusicPause(); break;
    case platform::keyReturn:
      if (message.alt) toggleFullscreen(window);
      break;
    default: break;
  }
}

// The lost context is back, empty: the start-up's GL objects made anew. Lost again before the
// restore was taken, it waits for the next restore. A failure (its box shown) ends the run.
void contextRestored(platform::Window* window) {
  if (platform::contextLost(window)) return;
  if (const int failure = rebuildGlObjects()) platform::postQuitMessage(failure);
}

}  // namespace

std::intptr_t windowProc(platform::Window* window, const platform::Message& message) {
  using platform::MessageKind;
  switch (message.kind) {
    case MessageKind::Create:
      platform::setUserData(window, message.createParam);
      break;
    case MessageKind::Size: {
      auto* record = static_cast<AppWindow*>(platform::userData(window));
      if (!record) {
        platform::showMessageBox("Error", "Bad Window Pointer on Resize");
        break;
      }
      record->width = static_cast<std::uint16_t>(message.width);
      record->height = static_cast<std::uint16_t>(message.height);
      glViewport(0, 0, record->width, record->height);
      break;
    }
    case MessageKind::Destroy:
      platform::postQuitMessage(0);
      break;
    case MessageKind::KeyDown:
      keyDown(window, message);
      break;
    case MessageKind::ContextRestored:
      contextRestored(window);
      break;
    case MessageKind::Seek:
      if (musicStream) seekMusic(startPosition(message.beat));
      break;
    default:
      break;
  }
  return platform::defaultWindowProc(window, message);
}
