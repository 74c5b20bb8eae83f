#include "show/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// A whole decimal number from `min` to `max`, nothing else.
bool parseWhole(const char* text, int min, int max, int* out) {
  if (!text || !*text) return false;
  long long value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
    if (value > max) return false;
  }
  if (value < min) return false;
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
  if (!(value <= maxStartBeat)) return false;
  *out = value;
  return true;
}

// "I/N" with whole numbers 0 <= I < N <= maxRenderers.
bool parseShare(const char* text, int* share, int* shares) {
  if (!text) return false;
  const char* slash = std::strchr(text, '/');
  if (!slash) return false;
  const std::string first(text, slash);
  int i = 0;
  int n = 0;
  if (!parseWhole(first.c_str(), 0, maxRenderers, &i) || !parseWhole(slash + 1, 1, maxRenderers, &n) || i >= n) {
    return false;
  }
  *share = i;
  *shares = n;
  return true;
}

struct Option {
  const char* name;
  const char* value;  // name of the value in the help, or null for a flag
  const char* help;   // lines after the first are indented under the first
};

const Option options[] = {
    {"--res", "W H", "screen size in pixels (default 1920 1080)"},
    {"--windowed", nullptr, "play in a resizable window at the --res size, no display-mode switch"},
    {"--vsync", nullptr, "wait for the display at every frame (default: draw as fast as possible)"},
    {"--start", "BEAT", "start at this beat, 0 to 304, fractions allowed (default 0)"},
    {"--capture", "FILE",
     "render to a video file through ffmpeg instead of playing, no sound device:\n"
     ".mp4, .mkv, .mov (H.264 + AAC) or .webm (VP9 + Opus); overwritten if it exists;\n"
     "NAME.png: pictures NAME_00000.png, ... numbered by frame, no sound;\n"
     "-: raw frames on standard output (B, G, R, A; rows bottom first), no sound"},
    {"--fps", "N", "frames a second of --capture, 1 to 240 (default 60)"},
    {"--end", "BEAT", "end --capture before this beat, after --start (default: the end)"},
    {"--crf", "N",
     "constant quality of --capture, lower is better: H.264 0 to 51 (default 18),\n"
     "VP9 0 to 63 (default 24)"},
    {"--preset", "NAME",
     "encoder speed of --capture: ultrafast, superfast, veryfast (default), faster,\n"
     "fast, medium, slow, slower, veryslow"},
    {"--supersample", "N", "draw --capture at N times --res and scale it down, 1 to 4 (default 1)"},
    {"--renderers", "N",
     "processes that draw --capture, each every Nth frame, 1 to 4 (default 2 on a\n"
     "machine of two or more cores, else 1); the frames are the same"},
    {"--share", "I/N", "with --capture -: draw only every Nth frame from the Ith, 0 <= I < N <= 4"},
    {"--help", nullptr, "print this help and exit (also -h)"},
    {"--version", nullptr, "print the name, version and build type and exit"},
};

const char* const keys[] = {
    "Escape        quit",
    "Left / Up     seek forward 0.25 s / 2.5 s",
    "Right / Down  seek back 0.25 s / 2.5 s",
    "Alt+Enter     fullscreen / windowed",
    "Alt+F4        close the window",
};

const Option* findOption(std::string_view name) {
  for (const Option& option : options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Edits between two words: insertions, deletions, substitutions and swaps of two neighbouring
// letters, one each (optimal string alignment distance).
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The option that an unknown "--name" was most likely meant to be, or null. A near miss is at
// most 1 edit from a name of up to 4 letters (res, fps, help), at most 2 from a longer one, or
// the first 3 or more letters of a name (--window, --cap).
const Option* nearMiss(std::string_view name) {
  const std::string_view typed = name.substr(2);
  const Option* best = nullptr;
  std::size_t bestDistance = 0;
  for (const Option& option : options) {
    const std::string_view known = std::string_view(option.name).substr(2);
    const std::size_t distance = editDistance(typed, known);
    const bool prefix = typed.size() >= 3 && known.substr(0, typed.size()) == typed;
    if (!prefix && distance > (known.size() <= 4 ? 1u : 2u)) continue;
    if (!best || distance < bestDistance) {
      best = &option;
      bestDistance = distance;
    }
  }
  return best;
}

void refuse(CommandLine& line, const char* option, const char* value, const char* expected) {
  line.valid = false;
  line.error = std::string(option) + ": ";
  line.error += value ? std::string("'") + value + "' is not " + expected : std::string("missing ") + expected;
}

// "use --res 1280 720" for "1280x720" (also with X, * or , between), else "".
std::string resHint(const char* value) {
  const char* p = value;
  while (*p >= '0' && *p <= '9') ++p;
  const std::size_t width = static_cast<std::size_t>(p - value);
  if (width == 0 || !*p || !std::strchr("xX*,", *p)) return "";
  const char* height = p + 1;
  const char* q = height;
  while (*q >= '0' && *q <= '9') ++q;
  if (q == height || *q) return "";
  return "use --res " + std::string(value, width) + " " + height;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, int width, int height) {
  CommandLine line;
  line.width = width;
  line.height = height;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) line.help = true;
    if (std::strcmp(argv[i], "--version") == 0) line.version = true;
  }
  std::string startText = "0";  // the values as typed, for the --end refusal
  std::string endText;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    const std::string_view whole(arg);
    const std::size_t equals = whole.find('=');
    const std::string name(whole.substr(0, equals));
    const char* attached = equals == std::string_view::npos ? nullptr : arg + equals + 1;  // --opt=VALUE
    const Option* option = findOption(name);
    if (i > 0 && whole.rfind("--", 0) == 0 && !option) {
      if (const Option* meant = nearMiss(name)) {
        line.valid = false;
        line.error = name + ": unknown option; did you mean " + meant->name + "?";
        return line;
      }
      line.warnings.push_back(std::string("warning: ignoring unknown option ") + arg);
      continue;
    }
    if (!option) continue;
    if (attached && !option->value) {
      line.valid = false;
      line.error = name + ": takes no value ('" + arg + "')";
      return line;
    }
    if (name == "--res") {
      if (attached) {
        line.valid = false;
        const std::string hint = resHint(attached);
        line.error = std::string(arg) + ": the width and height are two arguments; " +
                     (hint.empty() ? "use --res W H" : hint);
        return line;
      }
      int* targets[2] = {&line.width, &line.height};
      for (int k = 0; k < 2 && i + 1 + k < argc; ++k) {
        const char* value = argv[i + 1 + k];
        if (!parseWhole(value, 1, maxScreenSize, targets[k])) {
          line.valid = false;
          line.error = std::string("--res: '") + value + "' is not a screen size (a whole number of pixels from 1 to " +
                       std::to_string(maxScreenSize) + ")";
          if (k == 0 && !resHint(value).empty()) line.error += "; " + resHint(value);
          return line;
        }
      }
      continue;
    }
    if (name == "--windowed") line.windowed = true;
    if (name == "--vsync") line.vsync = true;
    if (!option->value) continue;
    // An option of one value: --opt=VALUE, or --opt VALUE consuming the next argument.
    const char* value = attached ? attached : (i + 1 < argc ? argv[i + 1] : nullptr);
    if (!attached) ++i;
    if (name == "--capture") {
      if (!value || !*value || (!attached && std::strncmp(value, "--", 2) == 0)) {
        refuse(line, option->name, value, "a file name for the video");
        return line;
      }
      line.captureFile = value;
    } else if (name == "--fps") {
      if (!parseWhole(value, 1, maxFps, &line.fps)) {
        refuse(line, option->name, value, "a frame rate (a whole number from 1 to 240)");
        return line;
      }
    } else if (name == "--crf") {
      if (!parseWhole(value, 0, maxCrf, &line.crf)) {
        refuse(line, option->name, value, "a quality (a whole number from 0 to 63; H.264 takes 0 to 51)");
        return line;
      }
    } else if (name == "--preset") {
      const auto known = std::find_if(std::begin(encoderPresets), std::end(encoderPresets),
                                      [&](const char* preset) { return value && std::strcmp(value, preset) == 0; });
      if (known == std::end(encoderPresets)) {
        refuse(line, option->name, value,
               "a preset (ultrafast, superfast, veryfast, faster, fast, medium, slow, slower or veryslow)");
        return line;
      }
      line.preset = *known;
    } else if (name == "--supersample") {
      if (!parseWhole(value, 1, maxSupersample, &line.supersample)) {
        refuse(line, option->name, value, "a supersampling factor (a whole number from 1 to 4)");
        return line;
      }
    } else if (name == "--renderers") {
      if (!parseWhole(value, 1, maxRenderers, &line.renderers)) {
        refuse(line, option->name, value, "a number of renderers (a whole number from 1 to 4)");
        return line;
      }
    } else if (name == "--share") {
      if (!parseShare(value, &line.share, &line.shares)) {
        refuse(line, option->name, value, "a share I/N of the frames (0 <= I < N <= 4, such as 1/2)");
        return line;
      }
    } else if (name == "--start") {
      if (!parseBeat(value, &line.startBeat)) {
        refuse(line, option->name, value, "a beat (a number from 0 on, such as 96 or 100.5)");
        return line;
      }
      startText = value;
    } else if (name == "--end") {
      if (!parseBeat(value, &line.endBeat)) {
        refuse(line, option->name, value, "a beat (a number from 0 on, such as 96 or 100.5)");
        return line;
      }
      endText = value;
    }
  }
  if (line.endBeat <= line.startBeat) {
    line.valid = false;
    line.error = "--end: '" + endText + "' is not after the start (--start " + startText + ")";
  }
  return line;
}

std::string helpText() {
  std::string text =
      "usage: demo [options]   (--start=96 is --start 96; --res takes W and H as two arguments)\n"
      "The data (mzk.mp3, the shaders, Texts/) is read from the current directory, else from the\n"
      "program's folder or its data/ folder, else from the installed data folder.\n";
  constexpr std::size_t helpColumn = 20;
  for (const Option& option : options) {
    std::string head = std::string("  ") + option.name;
    if (option.value) head += std::string(" ") + option.value;
    head.resize(helpColumn, ' ');
    for (const char* c = option.help; *c; ++c) {
      head += *c;
      if (*c == '\n') head += std::string(helpColumn, ' ');
    }
    text += head + "\n";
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
