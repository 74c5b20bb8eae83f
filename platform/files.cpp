#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <io.h>

#include "platform/utf16_windows.h"
#else
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32

std::FILE* openFile(const char* path, const char* mode) {
  const std::wstring name = widen(path);
  if (name.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  return _wfopen(name.c_str(), (widen(mode) + L"b").c_str());
}

int openForReading(const char* path) {
  const std::wstring name = widen(path);
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  return _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void closeDescriptor(int fd) { _close(fd); }

std::int64_t regularFileSize(int fd) {
  struct _stat64 info {};
  if (_fstat64(fd, &info) != 0) return -1;
  if ((info.st_mode & _S_IFMT) != _S_IFREG) return -2;
  return info.st_size;
}

bool rewindDescriptor(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0; }

#else

std::FILE* openFile(const char* path, const char* mode) {
  return std::fopen(path, (std::string(mode) + "b").c_str());
}

int openForReading(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC); }

void closeDescriptor(int fd) { ::close(fd); }

std::int64_t regularFileSize(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return -1;
  if (!S_ISREG(info.st_mode)) return -2;
  return info.st_size;
}

bool rewindDescriptor(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0; }

#endif

std::filesystem::path pathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace platform
