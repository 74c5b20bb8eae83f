// The error box of a page: the page shows the text in place of the demo (its state "failed"),
// never as a dialog, which would hold the page until it is answered.
#include "web/page.h"
#include "window/backend.h"

namespace platform {

void presentMessageBox(const char* caption, const char* text) { page::failed(caption, text); }

}  // namespace platform
