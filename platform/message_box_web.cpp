// The error box of a page: the page shows the text in place of the demo (its state "failed"),
// never as a dialog, which would hold the page until it is answered.
#include <emscripten/emscripten.h>

#include "platform/window_state.h"

namespace platform {

void presentMessageBox(const char* caption, const char* text) {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.failed(UTF8ToString($0), UTF8ToString($1)); },
         caption, text);
}

}  // namespace platform
