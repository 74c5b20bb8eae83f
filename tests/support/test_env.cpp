// Linked into every test executable: tests run without a display or a sound card unless the
// caller chose a driver (the end-to-end tests run under Xvfb and choose x11 themselves).
#include <cstdlib>

namespace {
const int testDrivers = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return 0;
}();
}  // namespace
