#pragma once
// What a window tells its handler: the messages of its queue, their key codes, and the handler's
// signature, shared by the window and the backends behind it.
#include <cstdint>

namespace platform {

struct Window;

// Key codes carried by a KeyDown message (the PC keyboard's virtual-key numbers).
enum KeyCode : int {
  keyNone = 0,
  keyReturn = 13,
  keyEscape = 27,
  keySpace = 32,
  keyLeft = 37,
  keyUp = 38,
  keyRight = 39,
  keyDown = 40,
};

enum class MessageKind {
  None,
  Create,   // sent once while createWindow runs; createParam is the creator's parameter
  Size,     // client size changed: width, height
  Exposed,  // the window's picture must be drawn again (uncovered, restored, shown)
  Close,    // the user asked to close the window (close button, Alt+F4, desktop quit)
  Destroy,  // the window is being destroyed
  KeyDown,  // key pressed or auto-repeated: key, alt
  Seek,     // the host's controls ask for the music at a beat: beat (a page's seek bar)
  Quit,     // posted by postQuitMessage: exitCode
  ContextRestored,  // the lost GL context is back, empty: every GL object is to be made anew
};

struct Message {
  MessageKind kind = MessageKind::None;
  Window* window = nullptr;
  void* createParam = nullptr;
  int width = 0;
  int height = 0;
  int key = keyNone;
  bool alt = false;
  double beat = 0.0;  // Seek: the beat asked for
  int exitCode = 0;
};

// The window's message handler. It is expected to pass every message on to
// defaultWindowProc and return its result.
using WindowProc = std::intptr_t (*)(Window* window, const Message& message);

}  // namespace platform
