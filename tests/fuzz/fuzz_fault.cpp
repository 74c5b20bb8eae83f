/*
 * Reports a failed check on stderr, then aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"

void fuzzFault(const char* what) {
  std::fprintf(stderr, "fuzz: invariant broken: %s\n", what);
  std::abort();
}
