// The window of a page: its canvas.
#include "window/backend.h"
#include "window/window.h"

namespace platform {

// The canvas is as large as the pictures drawn, never fullscreen or resizable by the program:
// the page's style scales it to the page, and the page's own button takes it fullscreen.
WindowSpec windowAsShown(const WindowSpec& spec) {
  return WindowSpec{spec.title, spec.width, spec.height, false, false, spec.proc, spec.createParam};
}

// The page's F key and button are its fullscreen; the program's Alt+Enter toggle would fight them.
bool altEnterReachesWindow() { return false; }

// The tab keeps the page's own title.
void setTitle(Window*, const char*) {}

}  // namespace platform
