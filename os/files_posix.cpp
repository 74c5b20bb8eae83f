// Files and standard output on POSIX systems, where a path is its UTF-8 bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "os/files.h"

namespace platform {

namespace {
int claimedOutput = -1;  // the descriptor that was standard output, once claimed
}  // namespace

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

bool claimStandardOutput() {
  std::fflush(stdout);
  const int data = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (data < 0) return false;
  if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {  // no standard error: printed text goes nowhere
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::close(null);
    }
  }
  claimedOutput = data;
  return true;
}

long long writeSomeClaimedOutput(const unsigned char* bytes, std::size_t size) {
  if (claimedOutput < 0) return -1;
  for (;;) {
    const ssize_t written = ::write(claimedOutput, bytes, size);
    if (written < 0 && errno == EINTR) continue;  // a signal during a frame: the frame is still completed
    return written;
  }
}

}  // namespace platform
