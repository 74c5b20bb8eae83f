#include "show/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "show/music.h"

namespace {

enum class Kind { Flag, Whole, Size, Beat, BeatRange, Share, File, Preset };

// One option; its field is the member that its kind names. In `expected` (what a refused value
// is not) and `help`, "{min}", "{max}" and "{default}" stand for the limits and the field's
// default, "{presets}" for the encoderPresets names.
struct Option {
  const char* name;
  const char* value = nullptr;  // the value's name in the help; null for a flag
  Kind kind = Kind::Flag;
  bool CommandLine::*flag = nullptr;    // Flag: set to true
  int CommandLine::*whole = nullptr;    // Whole, Size (the width), Share (I)
  int CommandLine::*second = nullptr;   // Size (the height), Share (N)
  double CommandLine::*beat = nullptr;  // Beat, BeatRange (A)
  double CommandLine::*secondBeat = nullptr;  // BeatRange (B)
  std::string CommandLine::*text = nullptr;  // File, Preset
  int min = 0;
  int max = 0;               // of a beat: the demo's end, for the help (the caller refuses a start past it)
  bool captureOnly = false;  // refused without --capture when its field is not at its default
  bool viewerOnly = false;   // refused with --capture when its field is not at its default
  const char* expected = "";
  const char* help = "";     // wraps to lines of helpWidth at most; '\n' breaks a line where it stands
};

constexpr std::size_t helpColumn = 20;  // where the help's texts start
constexpr std::size_t helpWidth = 100;  // the help's longest line
const char* const digits = "0123456789";
const char* const beatExpected = "a beat (a number from {min} on, such as 96 or 100.5)";

const Option options[] = {
    {.name = "--res", .value = "W H", .kind = Kind::Size, .whole = &CommandLine::width,
     .second = &CommandLine::height, .min = 1, .max = maxScreenSize,
     .expected = "a screen size (a whole number of pixels from {min} to {max})",
     .help = "screen size in pixels (default {default})"},
    {.name = "--windowed", .flag = &CommandLine::windowed,
     .help = "play in a resizable window at the --res size, no display-mode switch"},
    {.name = "--vsync", .flag = &CommandLine::vsync,
     .help = "wait for the display at every frame (default: draw as fast as possible)"},
    {.name = "--start", .value = "BEAT", .kind = Kind::Beat, .beat = &CommandLine::startBeat, .max = demoBeats,
     .expected = beatExpected, .help = "start at this beat, {min} to {max}, fractions allowed (default {default})"},
    {.name = "--watch", .flag = &CommandLine::watch, .viewerOnly = true,
     .help = "rebuild a shader or reload a caption picture as soon as its file is saved;\n"
             "a failed shader keeps its last good build; the title shows the beat and bar"},
    {.name = "--loop", .value = "A B", .kind = Kind::BeatRange, .beat = &CommandLine::loopStart,
     .secondBeat = &CommandLine::loopEnd, .max = demoBeats, .viewerOnly = true,
     .expected = "a range of beats (A B, {min} <= A < B <= {max}, fractions allowed, such as 200 204)",
     .help = "play beats A to B over and over, {min} <= A < B <= {max}"},
    {.name = "--capture", .value = "FILE", .kind = Kind::File, .text = &CommandLine::captureFile,
     .expected = "a file name for the video",
     .help = "render to a video file through ffmpeg instead of playing, no sound device:\n"
             ".mp4, .mkv, .mov (H.264 + AAC) or .webm (VP9 + Opus); overwritten if it exists;\n"
             "NAME.png: pictures NAME_00000.png, ... numbered by frame, no sound;\n"
             "-: raw frames on standard output (B, G, R, A; rows bottom first), no sound"},
    {.name = "--fps", .value = "N", .kind = Kind::Whole, .whole = &CommandLine::fps, .min = 1, .max = maxFps,
     .expected = "a frame rate (a whole number from {min} to {max})",
     .help = "frames a second of --capture, {min} to {max} (default {default})"},
    {.name = "--end", .value = "BEAT", .kind = Kind::Beat, .beat = &CommandLine::endBeat, .expected = beatExpected,
     .help = "end --capture before this beat, after --start (default: the end)"},
    {.name = "--crf", .value = "N", .kind = Kind::Whole, .whole = &CommandLine::crf, .max = maxCrf, .captureOnly = true,
     .expected = "a quality (a whole number from {min} to {max}; H.264 takes 0 to 51)",
     .help = "constant quality of --capture, lower is better: H.264 0 to 51 (default 18),\n"
             "VP9 {min} to {max} (default 24)"},
    {.name = "--preset", .value = "NAME", .kind = Kind::Preset, .text = &CommandLine::preset, .captureOnly = true,
     .expected = "a preset ({presets})", .help = "encoder speed of --capture: {presets}"},
    {.name = "--supersample", .value = "N", .kind = Kind::Whole, .whole = &CommandLine::supersample, .min = 1,
     .max = maxSupersample, .captureOnly = true,
     .expected = "a supersampling factor (a whole number from {min} to {max})",
     .help = "draw --capture at N times --res and scale it down, {min} to {max} (default {default})"},
    {.name = "--renderers", .value = "N", .kind = Kind::Whole, .whole = &CommandLine::renderers, .min = 1,
     .max = maxRenderers, .captureOnly = true,
     .expected = "a number of renderers (a whole number from {min} to {max})",
     .help = "processes that draw --capture, each every Nth frame, {min} to {max} (default 2 on a machine of two "
             "or more cores, else 1); the frames are the same"},
    {.name = "--share", .value = "I/N", .kind = Kind::Share, .whole = &CommandLine::share,
     .second = &CommandLine::shares, .max = maxRenderers, .captureOnly = true,
     .expected = "a share I/N of the frames ({min} <= I < N <= {max}, such as 1/2)",
     .help = "with --capture -: draw only every Nth frame from the Ith, {min} <= I < N <= {max}"},
    {.name = "--help", .flag = &CommandLine::help, .help = "print this help and exit (also -h)"},
    {.name = "--version", .flag = &CommandLine::version, .help = "print the name, version and build type and exit"},
};

// The encoderPresets names: "a, b (default), c" in the help, "a, b or c" in a refusal.
std::string presetNames(bool help) {
  std::string names;
  for (std::size_t k = 0; k < std::size(encoderPresets); ++k) {
    if (k > 0) names += !help && k + 1 == std::size(encoderPresets) ? " or " : ", ";
    names += encoderPresets[k];
    if (help && k == defaultEncoderPreset) names += " (default)";
  }
  return names;
}

// `text` with the row's placeholders replaced.
std::string filled(const Option& row, std::string text, bool help) {
  const CommandLine defaults;
  std::string byDefault = row.whole ? std::to_string(defaults.*row.whole) : "";
  if (row.beat) byDefault = beatText(defaults.*row.beat);
  if (row.kind == Kind::Size) byDefault.append(" ").append(std::to_string(defaults.*row.second));
  const std::pair<std::string, std::string> fields[] = {{"{min}", std::to_string(row.min)},
                                                        {"{max}", std::to_string(row.max)},
                                                        {"{default}", byDefault},
                                                        {"{presets}", presetNames(help)}};
  for (const auto& [placeholder, value] : fields) {
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
      text.replace(at, placeholder.size(), value);
    }
  }
  return text;
}

// A whole decimal number from `min` to `max`, nothing else ("007" is 7).
bool parseWhole(std::string_view text, int min, int max, int* out) {
  long long value = 0;
  if (text.empty() || text.find_first_not_of(digits) != text.npos ||
      std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc() || value < min || value > max) {
    return false;
  }
  *out = static_cast<int>(value);
  return true;
}

// Digits with at most one '.' ("12", "7.5", ".25", "3."), up to maxStartBeat: no sign, exponent,
// inf or nan.
bool parseBeat(std::string_view typed, double* out) {
  if (typed.find_first_not_of(".0123456789") != typed.npos || typed.find_first_of(digits) == typed.npos ||
      std::count(typed.begin(), typed.end(), '.') > 1) {
    return false;
  }
  const double beat = std::strtod(std::string(typed).c_str(), nullptr);
  if (!(beat <= maxStartBeat)) return false;
  *out = beat;
  return true;
}

// A row's one value into its field; false when it is not a value of the row's kind.
bool parseValue(const Option& row, const char* value, bool attached, CommandLine& line) {
  if (!value) return false;
  const std::string_view typed = value;
  switch (row.kind) {
    case Kind::Whole:
      return parseWhole(value, row.min, row.max, &(line.*row.whole));
    case Kind::Beat:
      return parseBeat(typed, &(line.*row.beat));
    case Kind::Share: {  // "I/N", min <= I < N <= max
      const std::size_t slash = typed.find('/');
      int i = 0;
      int n = 0;
      if (slash == typed.npos || !parseWhole(typed.substr(0, slash), row.min, row.max, &i) ||
          !parseWhole(typed.substr(slash + 1), 1, row.max, &n) || i >= n) {
        return false;
      }
      line.*row.whole = i;
      line.*row.second = n;
      return true;
    }
    case Kind::File:  // not empty; as the next argument, not an option (a value forgotten before it)
      if (typed.empty() || (!attached && typed.starts_with("--"))) return false;
      break;
    case Kind::Preset:
      if (std::find(std::begin(encoderPresets), std::end(encoderPresets), typed) == std::end(encoderPresets)) {
        return false;
      }
      break;
    case Kind::Flag:
    case Kind::Size:
    case Kind::BeatRange:
      return false;
  }
  line.*row.text = value;  // File, Preset: as typed
  return true;
}

// "use --res 1280 720" for "1280x720" (also with X, * or , between), else "".
std::string resHint(std::string_view value) {
  const std::size_t cross = value.find_first_not_of(digits);
  if (cross == 0 || cross == value.npos || std::string_view("xX*,").find(value[cross]) == value.npos) return "";
  const std::string_view height = value.substr(cross + 1);
  if (height.empty() || height.find_first_not_of(digits) != height.npos) return "";
  return "use --res " + std::string(value.substr(0, cross)) + " " + std::string(height);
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

// "--fps: '0' is not a frame rate (...)", or "--fps: missing a frame rate (...)" without a value.
std::string refusal(const Option& row, const char* value) {
  std::string text = std::string(row.name) + ": ";
  if (value) {
    text.append("'").append(value).append("' is not ");
  } else {
    text.append("missing ");
  }
  return text.append(filled(row, row.expected, false));
}

CommandLine refuse(CommandLine& line, const std::string& error) {
  line.valid = false;
  line.error = error;
  return line;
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
  const char* startText = "0";  // the values as typed, for the --end refusal
  const char* endText = "";
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    const std::string_view whole(arg);
    const std::size_t equals = whole.find('=');
    const std::string name(whole.substr(0, equals));
    const char* attached = equals == std::string_view::npos ? nullptr : arg + equals + 1;  // --opt=VALUE
    const Option* row =
        std::find_if(std::begin(options), std::end(options), [&](const Option& option) { return name == option.name; });
    if (row == std::end(options)) row = nullptr;
    if (i > 0 && whole.starts_with("--") && !row) {
      if (const Option* meant = nearMiss(name)) {
        return refuse(line, name + ": unknown option; did you mean " + meant->name + "?");
      }
      line.warnings.push_back(std::string("warning: ignoring unknown option ") + arg);
      continue;
    }
    if (!row) continue;
    if (row->kind == Kind::Flag) {
      if (attached) return refuse(line, name + ": takes no value ('" + arg + "')");
      line.*row->flag = true;
      continue;
    }
    if (row->kind == Kind::Size) {  // two values, not consumed: a missing one keeps the size in force
      const std::string hint = resHint(attached ? attached : i + 1 < argc ? argv[i + 1] : "");
      if (attached) {
        return refuse(line, std::string(arg) + ": the width and height are two arguments; " +
                                (hint.empty() ? "use --res W H" : hint));
      }
      for (int k = 0; k < 2 && i + 1 + k < argc; ++k) {
        if (!parseWhole(argv[i + 1 + k], row->min, row->max, &(line.*(k == 0 ? row->whole : row->second)))) {
          return refuse(line, refusal(*row, argv[i + 1 + k]) + (k == 0 && !hint.empty() ? "; " + hint : ""));
        }
      }
      continue;
    }
    if (row->kind == Kind::BeatRange) {  // two values, both consumed
      if (attached) return refuse(line, std::string(arg) + ": A and B are two arguments; use " + name + " A B");
      const char* first = i + 1 < argc ? argv[i + 1] : nullptr;
      const char* second = i + 2 < argc ? argv[i + 2] : nullptr;
      double from = 0.0;
      double to = 0.0;
      if (!first || !second) return refuse(line, refusal(*row, nullptr));
      const std::string both = std::string(first) + " " + second;
      if (!parseBeat(first, &from) || !parseBeat(second, &to) || !(from < to) || to > row->max) {
        return refuse(line, refusal(*row, both.c_str()));
      }
      line.*row->beat = from;
      line.*row->secondBeat = to;
      i += 2;
      continue;
    }
    // One value: --opt=VALUE, or --opt VALUE consuming the next argument.
    const char* value = attached ? attached : (i + 1 < argc ? argv[i + 1] : nullptr);
    if (!attached) ++i;
    if (!parseValue(*row, value, attached, line)) return refuse(line, refusal(*row, value));
    if (row->beat == &CommandLine::startBeat) startText = value;
    if (row->beat == &CommandLine::endBeat) endText = value;
  }
  if (line.endBeat <= line.startBeat) {
    return refuse(line, std::string("--end: '") + endText + "' is not after the start (--start " + startText + ")");
  }
  return line;
}

namespace {

// Whether the row's fields hold other values than their defaults.
bool given(const Option& row, const CommandLine& line) {
  const CommandLine defaults;
  return (row.flag && line.*row.flag != defaults.*row.flag) || (row.whole && line.*row.whole != defaults.*row.whole) ||
         (row.second && line.*row.second != defaults.*row.second) ||
         (row.beat && line.*row.beat != defaults.*row.beat) ||
         (row.secondBeat && line.*row.secondBeat != defaults.*row.secondBeat) ||
         (row.text && line.*row.text != defaults.*row.text);
}

}  // namespace

const char* captureOnlyOption(const CommandLine& line) {
  for (const Option& row : options) {
    if (row.captureOnly && given(row, line) && line.captureFile.empty()) return row.name;
  }
  return nullptr;
}

const char* viewerOnlyOption(const CommandLine& line) {
  for (const Option& row : options) {
    if (row.viewerOnly && given(row, line) && !line.captureFile.empty()) return row.name;
  }
  return nullptr;
}

std::string helpText() {
  std::string text =
      "usage: demo [options]   (--start=96 is --start 96; --res takes W and H as two arguments)\n"
      "The data (mzk.mp3, the shaders, Texts/) is read from the current directory, else from the\n"
      "program's folder or its data/ folder, else from the installed data folder.\n";
  const std::string indent(helpColumn, ' ');
  for (const Option& option : options) {
    std::string entry = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
    entry.resize(helpColumn, ' ');
    for (const char c : filled(option, option.help, true)) entry += c == '\n' ? "\n" + indent : std::string(1, c);
    // A line longer than helpWidth breaks at its last space that keeps it within.
    for (std::size_t start = 0; start < entry.size();) {
      std::size_t end = std::min(entry.find('\n', start), entry.size());
      if (end - start > helpWidth) {
        end = entry.rfind(' ', start + helpWidth);
        entry.replace(end, 1, "\n" + indent);
      }
      start = end + 1;
    }
    text += entry + "\n";
  }
  return text +
         "keys:\n"
         "  Escape        quit\n"
         "  Left / Up     seek forward 0.25 s / 2.5 s\n"
         "  Right / Down  seek back 0.25 s / 2.5 s\n"
         "  Space         pause / resume the picture and the music\n"
         "  Alt+Enter     fullscreen / windowed\n"
         "  Alt+F4        close the window\n";
}

std::string beatText(double beat) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", beat);
  return text;
}
