/*
 * Reports the physical memory the process occupies now, from the system's own counters, or -1 when
 * they can't be read.
 */
#include "platform/memory.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <unistd.h>

#include <cstdio>
#endif

namespace platform {

#ifdef _WIN32

std::int64_t residentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return static_cast<std::int64_t>(counters.WorkingSetSize);
}

#else

std::int64_t residentBytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  // statm counts in pages: 2560 resident pages of 4096 bytes give 10485760. One field alone is not
  // enough, since the second holds the resident count.
  return read == 2 ? static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE) : -1;
}

#endif

}  // namespace platform
