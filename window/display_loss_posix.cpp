// The end of the process when the X server goes away.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window/backend.h"

namespace platform {

namespace {

// Xlib ends the process with exit(1) when the connection to the X server breaks (the server
// died or dropped us); exit would then run shutdown, whose SDL calls wait forever on the dead
// connection. This handler ends the process the same way without the exit handlers: there is
// no display left to restore.
int onDisplayLost(void*) {
  std::fputs("video: the connection to the display was lost\n", stderr);
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

// Installed when SDL runs on X11 (libX11 is then loaded).
void endOnDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using IoErrorHandler = int (*)(void*);
  using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
  if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(onDisplayLost);
  dlclose(x11);  // still loaded by SDL
}

}  // namespace platform
