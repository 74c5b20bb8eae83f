#pragma once
// The entry point every harness defines: libFuzzer calls it once per input in a fuzzing build,
// replay_main.cpp once per corpus file in every other build.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Stops the process with the fault named when an invariant of the code under test fails, so
// that the fuzzer keeps the input and the replay test fails.
[[noreturn]] void fuzzFault(const char* what);
#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) fuzzFault(#condition); \
  } while (false)
