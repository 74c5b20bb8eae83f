#pragma once
// The command line. Every argument from index 0 on is looked at; "--res W H" sets the screen
// size (a later --res wins, its values are not skipped). The other options are listed in
// helpText(). An option that takes one value has it attached ("--fps=30") or consumes the
// argument after it ("--fps 30"). Arguments that do not start with "--" are ignored, "-h" but
// one. An unknown "--" option near a known one (a typo, or its first letters) is refused with
// "did you mean"; any other is ignored with a warning.
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

// --end not given: a capture runs on until the timeline ends.
inline constexpr double noEndBeat = std::numeric_limits<double>::infinity();

struct CommandLine {
  int width = 1920;          // pixels, --res
  int height = 1080;         // pixels, --res
  std::string captureFile;   // --capture FILE: render to this video instead of playing; "" plays
  int fps = 60;              // --fps N: frames a second of a capture, 1..maxFps
  int crf = -1;              // --crf N: the encoder's constant quality, 0..maxCrf; -1: the file type's default
  std::string preset;        // --preset NAME: one of encoderPresets; "": the file type's default
  int supersample = 1;       // --supersample N: a capture drawn at N times --res and scaled down, 1..maxSupersample
  int renderers = 0;         // --renderers N: processes drawing a capture, 1..maxRenderers; 0: two on a
                             // machine of two or more cores, else one
  int share = 0;             // --share I/N: with --capture -, only the frames first + I + k x N
  int shares = 1;            //   (0 <= I < N <= maxRenderers); a capture's other renderers run so
  bool windowed = false;     // --windowed: a resizable window, no display-mode switch, cursor shown
  bool vsync = false;        // --vsync: swap interval 1 instead of 0
  double startBeat = 0.0;    // --start BEAT: beats from the start of the music, >= 0
  double endBeat = noEndBeat;  // --end BEAT: a capture holds the frames before it; > startBeat
  bool watch = false;        // --watch: rebuild shaders and reload caption pictures when their files change
  double loopStart = 0.0;    // --loop A B: play beats [A, B) over and over, 0 <= A < B <= demoBeats;
  double loopEnd = 0.0;      //   loopEnd 0: no loop
  bool help = false;         // --help or -h anywhere: print helpText() and exit 0
  bool version = false;      // --version anywhere (and no --help): print versionText() and exit 0
  bool valid = true;         // false: `error` names the option and the value at fault
  std::string error;
  std::vector<std::string> warnings;  // "warning: ignoring unknown option --foo", one per option
};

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

// With --capture: the first of the options that apply to playing only (--watch, --loop) that is
// given; else null.
const char* viewerOnlyOption(const CommandLine& line);

// Every option, one line each, then the keys.
std::string helpText();

// A beat as the messages about --start show it ("%g": "96", "100.5", "1e+09").
std::string beatText(double beat);

inline constexpr int maxScreenSize = 1000000;
inline constexpr int maxFps = 240;
inline constexpr int maxCrf = 63;          // VP9's scale; H.264 stops at 51 (checked with the file type)
inline constexpr int maxSupersample = 4;
inline constexpr int maxRenderers = 4;
// The names --preset takes, fastest first (libx264's presets; capture/capture_format.h maps them for VP9).
inline constexpr const char* encoderPresets[] = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                                 "medium",    "slow",      "slower",   "veryslow"};
inline constexpr std::size_t defaultEncoderPreset = 2;  // the one both encoders take when none is given
inline constexpr double maxStartBeat = 1.0e9;  // keeps beat x 70560 bytes far inside 64 bits
