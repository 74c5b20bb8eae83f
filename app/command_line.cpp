#include "app/command_line.h"

#include <cstring>

namespace {

// A whole decimal number from 1 to maxScreenSize, nothing else.
bool parseSize(const char* text, int* out) {
  if (!text || !*text) return false;
  long long value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
    if (value > maxScreenSize) return false;
  }
  if (value < 1) return false;
  *out = static_cast<int>(value);
  return true;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, int width, int height) {
  CommandLine line;
  line.width = width;
  line.height = height;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--res") != 0) continue;
    int* targets[2] = {&line.width, &line.height};
    for (int k = 0; k < 2 && i + 1 + k < argc; ++k) {
      const char* value = argv[i + 1 + k];
      if (!parseSize(value, targets[k])) {
        line.valid = false;
        line.error = std::string("--res: '") + value + "' is not a screen size (a whole number of pixels from 1 to " +
                     std::to_string(maxScreenSize) + ")";
        return line;
      }
    }
  }
  return line;
}
