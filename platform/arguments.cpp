/*
 * Returns the arguments as UTF-8 on Windows, rebuilt from the UTF-16 command line; otherwise
 * copies argv.
 */
#include "platform/arguments.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
      // With -1 the length counts the terminator: "é" gives 3. A failed conversion leaves one
      // zero, popped to an empty argument.
      const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
      std::string utf8(length > 0 ? static_cast<std::size_t>(length) : 1, '\0');
      if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), length, nullptr, nullptr);
      utf8.pop_back();  // the terminator
      arguments.push_back(utf8);
    }
    LocalFree(wide);
    // When the two counts differ, argv is used instead.
    if (count == argc) return arguments;
  }
#endif
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace platform
