// The walk over the arguments: each option found in the table takes its arguments by its kind.
#include "app/option_parse.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "app/option_near_miss.h"
#include "app/option_table.h"
#include "capture/capture_format.h"
#include "show/sync_client.h"

namespace {

const char* const digits = "0123456789";

// An option as it stands among the arguments.
struct OptionAt {
  const char* arg;           // as typed: "--fps=30"
  std::string name;          // "--fps"
  const char* attached;      // "30" after the '=', or null
  const char* const* after;  // the arguments after it
  int left;                  // how many there are
};

// What an option made of its arguments: how many of those after it it took, the one value it
// read (the value a Typed row keeps), or the refusal.
struct Taken {
  int arguments = 0;
  const char* value = nullptr;
  std::string refusal;  // "" when the field was filled
};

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

// Digits with at most one '.' ("12", "7.5", ".25", "3."), up to maxBeatValue: no sign, exponent,
// inf or nan.
bool parseBeat(std::string_view typed, double* out) {
  if (typed.find_first_not_of(".0123456789") != typed.npos || typed.find_first_of(digits) == typed.npos ||
      std::count(typed.begin(), typed.end(), '.') > 1) {
    return false;
  }
  const double beat = std::strtod(std::string(typed).c_str(), nullptr);
  if (!(beat <= maxBeatValue)) return false;
  *out = beat;
  return true;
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

// "use --res 1280 720" for "1280x720" (also with X, * or , between), else "".
std::string resHint(std::string_view value) {
  const std::size_t cross = value.find_first_not_of(digits);
  if (cross == 0 || cross == value.npos || std::string_view("xX*,").find(value[cross]) == value.npos) return "";
  const std::string_view height = value.substr(cross + 1);
  if (height.empty() || height.find_first_not_of(digits) != height.npos) return "";
  return "use --res " + std::string(value.substr(0, cross)) + " " + std::string(height);
}

Taken takeFlag(const Option& row, const OptionAt& at, ProgramLine& line) {
  if (at.attached) return {.refusal = at.name + ": takes no value ('" + at.arg + "')"};
  line.*std::get<bool ProgramLine::*>(row.field) = true;
  return {};
}

// Two values, neither taken: a missing one keeps the size in force, and a --res W H seen again
// as arguments is ignored.
Taken takeSize(const Option& row, const OptionAt& at, ProgramLine& line) {
  const std::string hint = resHint(at.attached ? at.attached : at.left > 0 ? at.after[0] : "");
  if (at.attached) {
    return {.refusal = std::string(at.arg) + ": the width and height are two arguments; " +
                       (hint.empty() ? "use --res W H" : hint)};
  }
  const auto [width, height] = std::get<FieldPair<int>>(row.field);
  for (int k = 0; k < 2 && k < at.left; ++k) {
    if (!parseWhole(at.after[k], row.min, row.max, &(line.*(k == 0 ? width : height)))) {
      return {.refusal = refusal(row, at.after[k]) + (k == 0 && !hint.empty() ? "; " + hint : "")};
    }
  }
  return {};
}

// Two values, both taken.
Taken takeBeatRange(const Option& row, const OptionAt& at, ProgramLine& line) {
  if (at.attached) return {.refusal = std::string(at.arg) + ": A and B are two arguments; use " + at.name + " A B"};
  if (at.left < 2) return {.refusal = refusal(row, nullptr)};
  double from = 0.0;
  double to = 0.0;
  if (!parseBeat(at.after[0], &from) || !parseBeat(at.after[1], &to) || !(from < to) || to > row.max) {
    return {.refusal = refusal(row, (std::string(at.after[0]) + " " + at.after[1]).c_str())};
  }
  const auto [first, second] = std::get<FieldPair<double>>(row.field);
  line.*first = from;
  line.*second = to;
  return {.arguments = 2, .refusal = ""};
}

// One value into the row's field; false when it is not a value of the row's kind.
bool acceptValue(const Option& row, const char* value, bool attached, ProgramLine& line) {
  const std::string_view typed = value;
  switch (row.kind) {
    case Kind::Whole:
      return parseWhole(typed, row.min, row.max, &(line.*std::get<int ProgramLine::*>(row.field)));
    case Kind::Beat:
      return parseBeat(typed, &(line.*std::get<double ProgramLine::*>(row.field)));
    case Kind::Share: {  // "I/N", min <= I < N <= max
      const std::size_t slash = typed.find('/');
      int i = 0;
      int n = 0;
      if (slash == typed.npos || !parseWhole(typed.substr(0, slash), row.min, row.max, &i) ||
          !parseWhole(typed.substr(slash + 1), 1, row.max, &n) || i >= n) {
        return false;
      }
      const auto [share, shares] = std::get<FieldPair<int>>(row.field);
      line.*share = i;
      line.*shares = n;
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
    case Kind::Endpoint: {
      SyncEndpoint endpoint;
      if (!parseSyncEndpoint(typed, &endpoint)) return false;
      break;
    }
    case Kind::Flag:
    case Kind::Size:
    case Kind::BeatRange:
      return false;
  }
  line.*std::get<std::string ProgramLine::*>(row.field) = value;  // File, Preset: as typed
  return true;
}

// One value: --opt=VALUE, or --opt VALUE taking the next argument.
Taken takeValue(const Option& row, const OptionAt& at, ProgramLine& line) {
  Taken taken;
  taken.arguments = at.attached ? 0 : 1;
  taken.value = at.attached ? at.attached : at.left > 0 ? at.after[0] : nullptr;
  if (!taken.value || !acceptValue(row, taken.value, at.attached != nullptr, line)) {
    taken.refusal = refusal(row, taken.value);
  }
  return taken;
}

// A value that may be left out: --opt=VALUE, --opt VALUE unless the next argument is an option,
// or else the row's fallback.
Taken takeOptionalValue(const Option& row, const OptionAt& at, ProgramLine& line) {
  if (!at.attached && (at.left == 0 || at.after[0][0] == '-')) {
    line.*std::get<std::string ProgramLine::*>(row.field) = row.fallback;
    return {};
  }
  return takeValue(row, at, line);
}

Taken take(const Option& row, const OptionAt& at, ProgramLine& line) {
  switch (row.kind) {
    case Kind::Endpoint: return takeOptionalValue(row, at, line);
    case Kind::Flag: return takeFlag(row, at, line);
    case Kind::Size: return takeSize(row, at, line);
    case Kind::BeatRange: return takeBeatRange(row, at, line);
    default: return takeValue(row, at, line);
  }
}

ProgramLine refuse(ProgramLine& line, const std::string& error) {
  line.valid = false;
  line.error = error;
  return line;
}

}  // namespace

ProgramLine parseCommandLine(int argc, const char* const* argv, int width, int height) {
  ProgramLine line;
  line.width = width;
  line.height = height;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) line.help = true;
    if (std::strcmp(argv[i], "--version") == 0) line.version = true;
  }
  const char* startText = "0";  // the values as typed, for the --end refusal
  const char* endText = "";
  for (int i = 0; i < argc; ++i) {
    const std::string_view whole(argv[i]);
    const std::size_t equals = whole.find('=');
    const OptionAt at{argv[i], std::string(whole.substr(0, equals)),
                      equals == std::string_view::npos ? nullptr : argv[i] + equals + 1, argv + i + 1, argc - i - 1};
    const Option* end = options + optionCount;
    const Option* row = std::find_if(options, end, [&](const Option& option) { return at.name == option.name; });
    if (row == end) {
      if (i > 0 && whole.starts_with("--")) {
        if (const Option* meant = nearMiss(at.name)) {
          return refuse(line, at.name + ": unknown option; did you mean " + meant->name + "?");
        }
        line.warnings.push_back(std::string("warning: ignoring unknown option ") + argv[i]);
      }
      continue;
    }
    const Taken taken = take(*row, at, line);
    if (!taken.refusal.empty()) return refuse(line, taken.refusal);
    i += taken.arguments;
    if (row->typed == Typed::Start) startText = taken.value;
    if (row->typed == Typed::End) endText = taken.value;
  }
  if (line.endBeat <= line.startBeat) {
    return refuse(line, std::string("--end: '") + endText + "' is not after the start (--start " + startText + ")");
  }
  return line;
}
