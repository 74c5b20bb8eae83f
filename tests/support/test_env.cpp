// Linked into every test executable: tests run without a display or a sound card unless the
// caller chose a driver (the end-to-end tests run under Xvfb and choose x11 themselves). On
// Windows SDL's offscreen driver has no GL: the tests' windows are the window system's own,
// and so would be their error boxes, which only go to standard error here.
#include "os/environment.h"
#include "window/window.h"

namespace {
const int testDrivers = [] {
#ifdef _WIN32
  platform::setMessageBoxesShown(false);
#else
  platform::setEnvironment("SDL_VIDEODRIVER", "offscreen", false);
#endif
  platform::setEnvironment("SDL_AUDIODRIVER", "dummy", false);
  return 0;
}();
}  // namespace
