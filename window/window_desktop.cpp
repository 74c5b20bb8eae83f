// The window of a desktop: made as asked, its title in the title bar.
#include <SDL2/SDL.h>

#include "window/backend.h"
#include "window/window.h"

namespace platform {

WindowSpec windowAsShown(const WindowSpec& spec) { return spec; }

bool altEnterReachesWindow() { return true; }

void setTitle(Window* window, const char* title) { SDL_SetWindowTitle(window->sdl, title); }

}  // namespace platform
