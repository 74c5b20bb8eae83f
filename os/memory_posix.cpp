/*
 * Takes the resident page count, the second number in /proc/self/statm, times the page size; a
 * failed open or parse gives -1.
 */
#include "os/memory.h"

#include <unistd.h>

#include <cstdio>

namespace platform {

std::int64_t residentBytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  return read == 2 ? static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE) : -1;
}

}  // namespace platform
