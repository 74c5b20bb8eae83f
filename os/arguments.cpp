/*
 * Rebuilds the arguments from the wide command line on Windows and falls back to argv when that
 * fails.
 */
#include "os/arguments.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "os/utf16_windows.h"
#endif

namespace platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
    LocalFree(wide);
    // A count different from argc means the two splits disagree, so argv is used.
    if (count == argc) return arguments;
  }
#endif
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace platform
