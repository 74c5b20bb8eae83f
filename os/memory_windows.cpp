/*
 * Reports the working set size from the process's memory counters, or -1 when the query fails.
 */
#include "os/memory.h"

#include <windows.h>
#include <psapi.h>

namespace platform {

std::int64_t residentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return static_cast<std::int64_t>(counters.WorkingSetSize);
}

}  // namespace platform
