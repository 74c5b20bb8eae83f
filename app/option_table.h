#pragma once
// The command line's options, one row each: the parse, the refusals, the help text, the "did you
// mean" lookup and the capture-only and playing-only checks all read the table.
//
// Every argument from index 0 on is looked at; "--res W H" sets the screen size (a later --res
// wins, its values are not skipped). The other options are listed in helpText(). An option that
// takes one value has it attached ("--fps=30") or consumes the argument after it ("--fps 30").
// Arguments that do not start with "--" are ignored, "-h" but one. An unknown "--" option near a
// known one (a typo, or its first letters) is refused with "did you mean"; any other is ignored
// with a warning.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "show/command_line.h"

inline constexpr int maxScreenSize = 1000000;
inline constexpr double maxStartBeat = 1.0e9;  // keeps beat x 70560 bytes far inside 64 bits

// width/height: the values in force before the walk (screenWidth, screenHeight).
// A --res that is the last or last-but-one argument leaves the missing value(s) as they are.
// A value that is not a whole number from 1 to maxScreenSize is refused, "WxH" and "--res=..."
// with the hint "use --res W H". Every other option that lacks its value, has one out of range,
// or has a value it does not take ("--vsync=1"), is refused. The walk stops at the first
// refusal; `error` then names the option and the value. After the walk, an --end at or before
// the --start (in force after every option, whatever their order) is refused.
CommandLine parseCommandLine(int argc, const char* const* argv, int width, int height);

// Without --capture: the first of the options that apply to a capture only (--crf, --preset,
// --supersample, --renderers, --share, in this order) whose value is not its default; else null.
const char* captureOnlyOption(const CommandLine& line);

// With --capture: the first of the options that apply to playing only (--watch, --loop, --still)
// that is given; else null.
const char* viewerOnlyOption(const CommandLine& line);

// With --still: the first of the options that name the beats played (--start, --loop) that is
// given; else null.
const char* notWithStillOption(const CommandLine& line);

// Every option, one line each, then the keys (option_help.cpp).
std::string helpText();

// The table itself, for the files that read it.

// The kinds of value: how many arguments each takes and what it accepts (option_parse.cpp).
enum class Kind {
  Flag,       // no value: the field set to true
  Whole,      // one whole number, min to max
  Size,       // two whole numbers (W H), min to max, neither consumed
  Beat,       // one beat (digits with at most one '.'), up to maxStartBeat
  BeatRange,  // two beats A B, 0 <= A < B <= max, both consumed
  Share,      // one "I/N", min <= I < N <= max
  File,       // one file name, not empty
  Preset,     // one of encoderPresets
};

// Two fields that one option fills (W and H, I and N, A and B).
template <typename T>
struct FieldPair {
  T CommandLine::*first;
  T CommandLine::*second;
};

// The field (or the pair of fields) an option fills.
using OptionField = std::variant<bool CommandLine::*, int CommandLine::*, double CommandLine::*,
                                 std::string CommandLine::*, FieldPair<int>, FieldPair<double>>;

// Where an option applies: refused elsewhere when its field is not at its default.
enum class Applies { Always, CaptureOnly, ViewerOnly };

// An option's value as typed, kept for the refusal of an --end at or before the --start.
enum class Typed { NotKept, Start, End };

// One option. In `expected` (what a refused value is not) and `help`, "{min}", "{max}" and
// "{default}" stand for the limits and the field's default, "{presets}" for the encoderPresets
// names.
struct Option {
  const char* name;
  const char* value = nullptr;  // the value's name in the help; null for a flag
  Kind kind = Kind::Flag;
  OptionField field;
  int min = 0;
  int max = 0;               // of a beat: the demo's end, for the help (the caller refuses a start past it)
  Applies applies = Applies::Always;
  bool withStill = true;     // false: refused together with --still
  Typed typed = Typed::NotKept;
  const char* expected = "";
  const char* help = "";     // wraps to lines of helpWidth at most; '\n' breaks a line where it stands
};

extern const Option options[];
extern const std::size_t optionCount;

// `text` with the row's placeholders replaced; the preset names as the help lists them ("a, b
// (default), c") or as a refusal does ("a, b or c").
std::string filled(const Option& row, std::string text, bool help);

// The option that an unknown "--name" was most likely meant to be, or null (option_near_miss.cpp).
const Option* nearMiss(std::string_view name);
