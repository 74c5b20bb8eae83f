/*
 * Turns the argument list into a CommandLine and writes the help. parseCommandLine() first looks
 * for --help, then walks the arguments, passing numbers to parseWhole() or parseBeat(), and stops
 * at the first refused value with valid false and error set. The options table feeds both
 * helpText() and the check for unknown options.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A whole decimal number from 1 to `max`, nothing else.
bool parseWhole(const char* text, int max, int* out) {
  if (!text || !*text) return false;
  long long value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
    // Tested after each digit, so value stays at or below max * 10 + 9 and a long run of digits
    // cannot overflow.
    if (value > max) return false;
  }
  if (value < 1) return false;
  *out = static_cast<int>(value);
  return true;
}

// Decimal digits with at most one '.', at least one digit, up to maxStartBeat ("12", "7.5",
// ".25", "3."). No sign, exponent, hexadecimal, "inf" or "nan".
bool parseBeat(const char* text, double* out) {
  if (!text) return false;
  int digits = 0;
  int points = 0;
  for (const char* p = text; *p; ++p) {
    if (*p >= '0' && *p <= '9') {
      ++digits;
    } else if (*p == '.') {
      ++points;
    } else {
      return false;
    }
  }
  if (digits == 0 || points > 1) return false;
  const double value = std::strtod(text, nullptr);
  // A number too large for a double becomes infinity, which this comparison refuses too.
  if (!(value <= maxStartBeat)) return false;
  *out = value;
  return true;
}

struct Option {
  const char* name;
  const char* value;  // name of the value in the help, or null for a flag
  const char* help;
};

// A new row here shows in the help and silences the unknown-option warning, but takes effect only
// with a branch in parseCommandLine().
const Option options[] = {
    {"--res", "W H", "screen size in pixels (default 1920 1080)"},
    {"--windowed", nullptr, "play in a resizable window at the --res size, no display-mode switch"},
    {"--vsync", nullptr, "wait for the display at every frame (default: draw as fast as possible)"},
    {"--start", "BEAT", "start at this beat, 0 to 304, fractions allowed (default 0)"},
    {"--capture", "FILE", "render to a video file (H.264 + AAC through ffmpeg; overwritten), no sound device"},
    {"--fps", "N", "frames a second of --capture, 1 to 240 (default 60)"},
    {"--help", nullptr, "print this help and exit"},
};

const char* const keys[] = {
    "Escape        quit",
    "Left / Up     seek forward 0.25 s / 2.5 s",
    "Right / Down  seek back 0.25 s / 2.5 s",
    "Alt+Enter     fullscreen / windowed",
    "Alt+F4        close the window",
};

bool isOption(const char* arg) {
  for (const Option& option : options) {
    if (std::strcmp(arg, option.name) == 0) return true;
  }
  return false;
}

// A null value reads as missing: "--fps: missing a frame rate ...", against "--fps: 'x' is not a
// frame rate ...".
void refuse(CommandLine& line, const char* option, const char* value, const char* expected) {
  line.valid = false;
  line.error = std::string(option) + ": ";
  line.error += value ? std::string("'") + value + "' is not " + expected : std::string("missing ") + expected;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, int width, int height) {
  CommandLine line;
  line.width = width;
  line.height = height;
  // A separate pass, as the walk below returns at the first refused value: "--fps x --help" still
  // sets help.
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) line.help = true;
  }
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (std::strcmp(arg, "--res") == 0) {
      int* targets[2] = {&line.width, &line.height};
      // Stops at the end of argv: a final "--res 800" sets the width to 800 and keeps the height.
      for (int k = 0; k < 2 && i + 1 + k < argc; ++k) {
        const char* value = argv[i + 1 + k];
        if (!parseWhole(value, maxScreenSize, targets[k])) {
          line.valid = false;
          line.error = std::string("--res: '") + value + "' is not a screen size (a whole number of pixels from 1 to " +
                       std::to_string(maxScreenSize) + ")";
          return line;
        }
      }
    } else if (std::strcmp(arg, "--capture") == 0) {
      // An empty name is refused because an empty captureFile means playing, and "--capture --fps
      // 30" because "--fps" is taken for the next option, not a file.
      if (!next || !*next || std::strncmp(next, "--", 2) == 0) {
        refuse(line, arg, next, "a file name for the video");
        return line;
      }
      line.captureFile = next;
      // Steps over the value so that the walk does not read it as an argument of its own.
      ++i;
    } else if (std::strcmp(arg, "--fps") == 0) {
      if (!parseWhole(next, maxFps, &line.fps)) {
        refuse(line, arg, next, "a frame rate (a whole number from 1 to 240)");
        return line;
      }
      ++i;
    } else if (std::strcmp(arg, "--start") == 0) {
      if (!parseBeat(next, &line.startBeat)) {
        refuse(line, arg, next, "a beat (a number from 0 on, such as 96 or 100.5)");
        return line;
      }
      ++i;
    } else if (std::strcmp(arg, "--windowed") == 0) {
      line.windowed = true;
    } else if (std::strcmp(arg, "--vsync") == 0) {
      line.vsync = true;
    } else if (i > 0 && std::strncmp(arg, "--", 2) == 0 && !isOption(arg)) {
      // isOption() keeps --help, which has no branch above, from being reported; index 0, normally
      // the program's name, is passed over too.
      line.warnings.push_back(std::string("warning: ignoring unknown option ") + arg);
    }
  }
  return line;
}

std::string helpText() {
  std::string text = "usage: demo [options]   (run in the folder that holds mzk.mp3, the shaders and Texts/)\n";
  for (const Option& option : options) {
    std::string head = std::string("  ") + option.name;
    if (option.value) head += std::string(" ") + option.value;
    // Pads to column 20 so the texts line up; a longer head would be cut, the longest now being 16
    // characters.
    head.resize(20, ' ');
    text += head + option.help + "\n";
  }
  text += "keys:\n";
  for (const char* key : keys) text += std::string("  ") + key + "\n";
  return text;
}

std::string beatText(double beat) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", beat);
  return text;
}
