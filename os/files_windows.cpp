// Files and standard output on Windows: names through the UTF-16 API, descriptors of the C
// runtime in binary mode.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "os/files.h"
#include "os/utf16_windows.h"

namespace platform {

namespace {
int claimedOutput = -1;  // the descriptor that was standard output, once claimed
}  // namespace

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

bool claimStandardOutput() {
  std::fflush(stdout);
  const int data = _dup(1);
  if (data < 0 || _setmode(data, _O_BINARY) < 0) return false;
  if (_dup2(2, 1) != 0) {  // no standard error: printed text goes nowhere
    const int null = _open("NUL", _O_WRONLY);
    if (null >= 0) {
      _dup2(null, 1);
      _close(null);
    }
  }
  claimedOutput = data;
  return true;
}

long long writeSomeClaimedOutput(const unsigned char* bytes, std::size_t size) {
  if (claimedOutput < 0) return -1;
  const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);  // _write's count is 32-bit
  return _write(claimedOutput, bytes, chunk);
}

}  // namespace platform
