// Paths from and to their UTF-8 names, the same on every system; the file operations are in
// files_posix.cpp and files_windows.cpp.
#include "platform/files.h"

#include <string>

namespace platform {

std::filesystem::path pathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace platform
