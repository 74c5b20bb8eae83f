#pragma once
// A key press as the window procedure receives it.
#include "window/window.h"

inline platform::Message keyDownMessage(int key) {
  platform::Message message;
  message.kind = platform::MessageKind::KeyDown;
  message.key = key;
  return message;
}
