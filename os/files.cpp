// Paths from and to their UTF-8 names and the whole writes to standard output, the same on every
// system; the file operations that differ are each system's own.
#include "os/files.h"

#include <string>

namespace platform {

std::filesystem::path pathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// One write of the system to the claimed standard output, each system's own:
// the bytes it took, or 0 or less when it takes no more.
long long writeSomeClaimedOutput(const unsigned char* bytes, std::size_t size);

bool writeClaimedOutput(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const long long written = writeSomeClaimedOutput(bytes, size);
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace platform
