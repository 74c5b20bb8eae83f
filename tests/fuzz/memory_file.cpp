/*
 * Holds bytes in a memfd whose /proc/self/fd path can be opened until the destructor closes the
 * descriptor.
 */
#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include "fuzz_target.h"

MemoryFile::MemoryFile(const char* name) : fd_(memfd_create(name, MFD_CLOEXEC)) {
  if (fd_ < 0) fuzzFault("memfd_create");
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { ::close(fd_); }

void MemoryFile::replace(const std::uint8_t* data, std::size_t size) {
  // Emptying first stops a shorter input from keeping the tail of a longer one.
  if (::ftruncate(fd_, 0) != 0) fuzzFault("ftruncate");
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
    if (wrote <= 0) fuzzFault("pwrite");
    done += static_cast<std::size_t>(wrote);
  }
}
