/*
 * Finds where the running executable lies: SDL gives its folder, Windows or /proc/self/exe its
 * full path, and both functions return "" on failure.
 */
#include "os/program_folder.h"

#include <SDL2/SDL.h>

#ifdef _WIN32
#include <windows.h>

#include "os/utf16_windows.h"
#else
#include <climits>
#include <unistd.h>
#endif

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

std::string programPath() {
#ifdef _WIN32
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    // A cut name returns the buffer's full size, so only a smaller length is complete; otherwise
    // 260 characters grow to 520 and so on.
    if (length < path.size()) {
      path.resize(length);
      return narrow(path);
    }
    path.resize(path.size() * 2);
  }
#else
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts silently and adds no terminator, so a filled buffer counts as failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return "";
  return std::string(path, static_cast<std::size_t>(length));
#endif
}

}  // namespace platform
