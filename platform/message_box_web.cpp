// The error box of a page: the page shows the text in place of the demo (its state "failed"),
// never as a dialog, which would hold the page until it is answered. The text also goes to the
// console.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "platform/window.h"

namespace platform {

namespace {
bool messageBoxesShown = true;
}  // namespace

void setMessageBoxesShown(bool shown) { messageBoxesShown = shown; }

void showMessageBox(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  if (!messageBoxesShown) return;
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.failed(UTF8ToString($0), UTF8ToString($1)); },
         caption, text);
}

}  // namespace platform
