/*
 * Gives the folder SDL reports for the program, without trailing separators but keeping a root
 * such as "/", or an empty string on failure.
 */
#include "platform/program_folder.h"

#include <SDL2/SDL.h>

namespace platform {

std::string programFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder = base;
  SDL_free(base);
#ifdef _WIN32
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();  // keeps "C:\\"
#else
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
#endif
  return folder;
}

}  // namespace platform
