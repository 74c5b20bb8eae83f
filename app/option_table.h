#pragma once
// The command line's options, one row each: the parse, the refusals, the help text, the "did you
// mean" lookup and the capture-only and playing-only checks all read the table.
#include <cstddef>
#include <string>
#include <variant>

#include "app/program_line.h"

inline constexpr int maxScreenSize = 1000000;
// The parse's bound on the value of every beat option (--start, --end, --still, --loop's A and
// B), whatever the demo's end: keeps beat x 70560 bytes far inside 64 bits.
inline constexpr double maxBeatValue = 1.0e9;
inline constexpr int maxPlanSegments = 100000;  // --print-plan's N

// Without --capture: the first of the options that apply to a capture only (--crf, --preset,
// --supersample, --renderers, --share, in this order) whose value is not its default; else null.
const char* captureOnlyOption(const ProgramLine& line);

// With --capture: the first of the options that apply to playing only (--watch, --loop, --still)
// that is given; else null.
const char* viewerOnlyOption(const ProgramLine& line);

// With --still: the first of the options that name the beats played (--start, --loop) that is
// given; else null.
const char* notWithStillOption(const ProgramLine& line);

// The kinds of value: how many arguments each takes and what the parse accepts.
enum class Kind {
  Flag,       // no value: the field set to true
  Whole,      // one whole number, min to max
  Size,       // two whole numbers (W H), min to max, neither consumed
  Beat,       // one beat (digits with at most one '.'), up to maxBeatValue
  BeatRange,  // two beats A B, 0 <= A < B <= max (and <= maxBeatValue), both consumed
  Share,      // one "I/N", min <= I < N <= max
  File,       // one file name, not empty
  Preset,     // one of encoderPresets
  Endpoint,   // "[HOST:]PORT" (parseSyncEndpoint), or none: then `fallback`, no argument taken
};

// Two fields that one option fills (W and H, I and N, A and B).
template <typename T>
struct FieldPair {
  T ProgramLine::*first;
  T ProgramLine::*second;
};

// The field (or the pair of fields) an option fills.
using OptionField = std::variant<bool ProgramLine::*, int ProgramLine::*, double ProgramLine::*,
                                 std::string ProgramLine::*, FieldPair<int>, FieldPair<double>>;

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
  int min = 0;               // the least value the parse takes (a beat has no sign: 0 on)
  int max = 0;               // the greatest value the parse takes; of a Beat, it bounds nothing: it
                             // is the demo's end as the help shows it, while the parse takes any
                             // beat up to maxBeatValue and runDemo refuses a --start or --still at
                             // or past the timeline's end
  Applies applies = Applies::Always;
  bool withStill = true;     // false: refused together with --still
  Typed typed = Typed::NotKept;
  const char* expected = "";
  const char* help = "";     // wraps to lines of helpWidth at most; '\n' breaks a line where it stands
  bool inHelp = true;        // false: left out of helpText(), an option for tools documented with them
  const char* fallback = "";  // Endpoint: the value of the option given without one
};

extern const Option options[];
extern const std::size_t optionCount;

// `text` with the row's placeholders replaced; the preset names as the help lists them ("a, b
// (default), c") or as a refusal does ("a, b or c").
std::string filled(const Option& row, std::string text, bool help);
