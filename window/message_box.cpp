// The error box, its text also on standard error; how the box shows is the system's.
#include <cstdio>

#include "window/backend.h"
#include "window/window.h"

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
