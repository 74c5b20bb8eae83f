#pragma once
// What the operating system says of this process's memory.
#include <cstdint>

namespace platform {

// Resident set size of this process in bytes; -1 where it cannot be read.
std::int64_t residentBytes();

}  // namespace platform
