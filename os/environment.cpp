/*
 * Sets a variable through each system's call; _putenv_s always overwrites, so Windows first checks
 * for an existing value.
 */
#include "os/environment.h"

#include <cstdlib>

namespace platform {

bool setEnvironment(const char* name, const char* value, bool overwrite) {
#ifdef _WIN32
  if (!overwrite && std::getenv(name) != nullptr) return true;
  return _putenv_s(name, value) == 0;
#else
  return ::setenv(name, value, overwrite ? 1 : 0) == 0;
#endif
}

}  // namespace platform
