// The error box, its text also on standard error; how the box shows is the system's.
#include <cstdio>

#include "platform/window.h"
#include "platform/window_state.h"

namespace platform {

namespace {
bool messageBoxesShown = true;
}  // namespace

void setMessageBoxesShown(bool shown) { messageBoxesShown = shown; }

void showMessageBox(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  if (messageBoxesShown) presentMessageBox(caption, text);
}

}  // namespace platform
