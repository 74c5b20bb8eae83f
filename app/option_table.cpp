/*
 * Describes each command-line option once, as a table row, and answers questions about a parsed
 * line from those rows. The parser finds a row by name and writes the typed value through its
 * field pointer, while the help and the refusals pass the row's texts through the placeholder
 * filler, so limits and defaults shown to the user follow the row and the field. Once parsing is
 * done, three checks look for an option that does not fit the chosen mode (viewer, capture or
 * still) and return its name, or null. They see only the resulting field values, compared with a
 * freshly made ProgramLine, not what was typed.
 */
#include "app/option_table.h"

#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include "capture/capture_format.h"
#include "capture/capture_options.h"
#include "show/music.h"

namespace {

// Shared by the rows that take a single beat; {min} is filled from whichever row is being refused.
const char* const beatExpected = "a beat (a number from {min} on, such as 96 or 100.5)";

}  // namespace

const Option options[] = {
    {.name = "--res", .value = "W H", .kind = Kind::Size,
     .field = FieldPair<int>{&CommandLine::width, &CommandLine::height}, .min = 1, .max = maxScreenSize,
     .expected = "a screen size (a whole number of pixels from {min} to {max})",
     .help = "screen size in pixels (default {default})"},
    {.name = "--windowed", .field = &CommandLine::windowed,
     .help = "play in a resizable window at the --res size, no display-mode switch"},
    {.name = "--vsync", .field = &CommandLine::vsync,
     .help = "wait for the display at every frame (default: draw as fast as possible)"},
    {.name = "--start", .value = "BEAT", .kind = Kind::Beat, .field = &CommandLine::startBeat, .max = demoBeats,
     .withStill = false, .typed = Typed::Start, .expected = beatExpected,
     .help = "start at this beat, {min} to {max}, fractions allowed (default {default})"},
    {.name = "--watch", .field = &CommandLine::watch, .applies = Applies::ViewerOnly,
     .help = "rebuild a shader or reload a caption picture as soon as its file is saved;\n"
             "a failed shader keeps its last good build; the title shows the beat and bar"},
    {.name = "--loop", .value = "A B", .kind = Kind::BeatRange,
     .field = FieldPair<double>{&CommandLine::loopStart, &CommandLine::loopEnd}, .max = demoBeats,
     .applies = Applies::ViewerOnly, .withStill = false,
     .expected = "a range of beats (A B, {min} <= A < B <= {max}, fractions allowed, such as 200 204)",
     .help = "play beats A to B over and over, {min} <= A < B <= {max}"},
    {.name = "--still", .value = "BEAT", .kind = Kind::Beat, .field = &CommandLine::stillBeat, .max = demoBeats,
     .applies = Applies::ViewerOnly, .expected = beatExpected,
     .help = "draw this beat once, {min} to {max}, no music, and keep it until the window is closed"},
    {.name = "--sync", .value = "[HOST:]PORT", .kind = Kind::Endpoint, .field = &CommandLine::sync,
     .applies = Applies::ViewerOnly,
     .expected = "an editor's address ([HOST:]PORT, PORT 1 to 65535, such as 1338 or 192.168.1.5:1338)",
     .help = "follow a sync editor at HOST:PORT (default 127.0.0.1:1338): its keys drive the tracks "
             "of show.txt live; it seeks, pauses and plays the music and saves its keys into show.txt",
     .fallback = "127.0.0.1:1338"},
    {.name = "--capture", .value = "FILE", .kind = Kind::File, .field = &CommandLine::captureFile,
     .expected = "a file name for the video",
     .help = "render to a video file through ffmpeg instead of playing, no sound device:\n"
             ".mp4, .mkv, .mov (H.264 + AAC) or .webm (VP9 + Opus); overwritten if it exists;\n"
             "NAME.png: pictures NAME_00000.png, ... numbered by frame, no sound;\n"
             "-: raw frames on standard output (B, G, R, A; rows bottom first), no sound"},
    {.name = "--fps", .value = "N", .kind = Kind::Whole, .field = &CommandLine::fps, .min = 1, .max = maxFps,
     .expected = "a frame rate (a whole number from {min} to {max})",
     .help = "frames a second of --capture, {min} to {max} (default {default})"},
    {.name = "--end", .value = "BEAT", .kind = Kind::Beat, .field = &CommandLine::endBeat, .typed = Typed::End,
     .expected = beatExpected, .help = "end --capture before this beat, after --start (default: the end)"},
    {.name = "--crf", .value = "N", .kind = Kind::Whole, .field = &CommandLine::crf, .max = maxCrf,
     .applies = Applies::CaptureOnly, .expected = "a quality (a whole number from {min} to {max}; H.264 takes 0 to 51)",
     .help = "constant quality of --capture, lower is better: H.264 0 to 51 (default 18),\n"
             "VP9 {min} to {max} (default 24)"},
    {.name = "--preset", .value = "NAME", .kind = Kind::Preset, .field = &CommandLine::preset,
     .applies = Applies::CaptureOnly, .expected = "a preset ({presets})", .help = "encoder speed of --capture: {presets}"},
    {.name = "--supersample", .value = "N", .kind = Kind::Whole, .field = &CommandLine::supersample, .min = 1,
     .max = maxSupersample, .applies = Applies::CaptureOnly,
     .expected = "a supersampling factor (a whole number from {min} to {max})",
     .help = "draw --capture at N times --res and scale it down, {min} to {max} (default {default})"},
    {.name = "--renderers", .value = "N", .kind = Kind::Whole, .field = &CommandLine::renderers, .min = 1,
     .max = maxRenderers, .applies = Applies::CaptureOnly,
     .expected = "a number of renderers (a whole number from {min} to {max})",
     .help = "processes that draw --capture, each every Nth frame, {min} to {max} (default 2 on a machine of two "
             "or more cores, else 1); the frames are the same"},
    {.name = "--share", .value = "I/N", .kind = Kind::Share,
     .field = FieldPair<int>{&CommandLine::share, &CommandLine::shares}, .max = maxRenderers,
     .applies = Applies::CaptureOnly, .expected = "a share I/N of the frames ({min} <= I < N <= {max}, such as 1/2)",
     .help = "with --capture -: draw only every Nth frame from the Ith, {min} <= I < N <= {max}"},
    {.name = "--help", .field = &CommandLine::help, .help = "print this help and exit (also -h)"},
    {.name = "--version", .field = &CommandLine::version, .help = "print the name, version and build type and exit"},
    // Not in the help: a request of tools (the render farm cuts a capture as it prints).
    {.name = "--print-plan", .value = "N", .kind = Kind::Whole, .field = &ProgramLine::planSegments, .min = 1,
     .max = maxPlanSegments, .expected = "a number of segments (a whole number from {min} to {max})",
     .inHelp = false},
};
// Taken here, where the array's bound is known; the parser, the help and the near-miss search walk
// the table by this count.
const std::size_t optionCount = std::size(options);

namespace {

// The encoderPresets names: "a, b (default), c" in the help, "a, b or c" in a refusal.
std::string presetNames(bool help) {
  std::string names;
  for (std::size_t k = 0; k < std::size(encoderPresets); ++k) {
    // The comparison binds before &&, so " or " comes only in a refusal and only before the last
    // name.
    if (k > 0) names += !help && k + 1 == std::size(encoderPresets) ? " or " : ", ";
    names += encoderPresets[k];
    if (help && k == defaultEncoderPreset) names += " (default)";
  }
  return names;
}

std::string valueText(int value) { return std::to_string(value); }
// std::to_string would print a beat of 96 as "96.000000"; beatText gives "96".
std::string valueText(double beat) { return beatText(beat); }

// The field's default as the help shows it: "60", "0", "1920 1080"; "" for flags and text.
std::string defaultText(const OptionField& field) {
  // A fresh object holds the member initialisers, so a default changed there reaches the help
  // without an edit to the table.
  const ProgramLine defaults;
  return std::visit(
      [&](const auto& member) -> std::string {
        using Member = std::decay_t<decltype(member)>;
        // The branches are chosen at compile time because each is valid only for some member
        // types: a plain member pointer has no .first, and valueText has no overload for a string.
        // The lambda names its return type since std::visit needs the same one from every
        // alternative.
        if constexpr (std::is_same_v<Member, int ProgramLine::*> || std::is_same_v<Member, double ProgramLine::*>) {
          return valueText(defaults.*member);
        } else if constexpr (std::is_same_v<Member, FieldPair<int>> || std::is_same_v<Member, FieldPair<double>>) {
          return valueText(defaults.*member.first) + " " + valueText(defaults.*member.second);
        } else {
          return "";
        }
      },
      field);
}

// Whether the row's field (or either of its pair) holds another value than its default.
bool given(const Option& row, const ProgramLine& line) {
  // An option typed with its default value is indistinguishable from one left out, so --fps 60
  // would not count as given when the default is 60.
  const ProgramLine defaults;
  return std::visit(
      [&](const auto& member) {
        using Member = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<Member, FieldPair<int>> || std::is_same_v<Member, FieldPair<double>>) {
          // One differing half is enough, since a typed pair may share the other with the
          // defaults. Exact comparison of doubles is sound here: an untouched field still holds
          // the very same initial value.
          return line.*member.first != defaults.*member.first || line.*member.second != defaults.*member.second;
        } else {
          return line.*member != defaults.*member;
        }
      },
      row.field);
}

// The first match in table order, not in the order typed: with --preset and --crf both changed
// from their defaults, it returns "--crf". The result points at the row's own name, so callers
// have nothing to free.
const char* firstGiven(const ProgramLine& line, Applies applies) {
  for (const Option& row : options) {
    if (row.applies == applies && given(row, line)) return row.name;
  }
  return nullptr;
}

}  // namespace

// Works on its own copy of the text, leaving the row's wording untouched; `help` only affects how
// {presets} is written. For --fps, "{min} to {max} (default {default})" becomes "1 to 240 (default
// 60)".
std::string filled(const Option& row, std::string text, bool help) {
  const std::pair<std::string, std::string> fields[] = {{"{min}", std::to_string(row.min)},
                                                        {"{max}", std::to_string(row.max)},
                                                        {"{default}", defaultText(row.field)},
                                                        {"{presets}", presetNames(help)}};
  for (const auto& [placeholder, value] : fields) {
    // The search resumes after the inserted value, so a placeholder used twice is replaced both
    // times and inserted text is not searched again for the same one.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
      text.replace(at, placeholder.size(), value);
    }
  }
  return text;
}

// An empty captureFile means the viewer runs; the parser refuses an empty file name, so a
// --capture that was accepted cannot look like this.
const char* captureOnlyOption(const ProgramLine& line) {
  return line.captureFile.empty() ? firstGiven(line, Applies::CaptureOnly) : nullptr;
}

// The mirror case: while capturing, names a changed option that only the viewer uses. Rows marked
// neither way, such as --fps and --end, are reported by neither check.
const char* viewerOnlyOption(const ProgramLine& line) {
  return line.captureFile.empty() ? nullptr : firstGiven(line, Applies::ViewerOnly);
}

// For --still 96 --start 200 this returns "--start", whose row has withStill false. Null means
// there is no conflict, or no still was asked for.
const char* notWithStillOption(const ProgramLine& line) {
  // noStillBeat is the field's value while no still is requested, so it must stay outside the
  // beats that --still accepts.
  if (line.stillBeat == noStillBeat) return nullptr;
  for (const Option& row : options) {
    if (!row.withStill && given(row, line)) return row.name;
  }
  return nullptr;
}
