#pragma once
// The command line. Every argument from index 0 on is looked at; "--res W H" sets the screen
// size (a later --res wins, its values are not skipped). The other options are listed in
// helpText(). An option that takes a value consumes the argument after it. Arguments that do
// not start with "--" are ignored; unknown "--" options are ignored with a warning.
#include <string>
#include <vector>

struct CommandLine {
  int width = 1920;          // pixels, --res
  int height = 1080;         // pixels, --res
  std::string captureFile;   // --capture FILE: render to this video instead of playing; "" plays
  int fps = 60;              // --fps N: frames a second of a capture, 1..maxFps
  bool windowed = false;     // --windowed: a resizable window, no display-mode switch, cursor shown
  bool vsync = false;        // --vsync: swap interval 1 instead of 0
  double startBeat = 0.0;    // --start BEAT: beats from the start of the music, >= 0
  bool help = false;         // --help anywhere: print helpText() and exit 0
  bool valid = true;         // false: `error` names the option and the value at fault
  std::string error;
  std::vector<std::string> warnings;  // "warning: ignoring unknown option --foo", one per option
};

// width/height: the values in force before the walk (screenWidth, screenHeight).
// A --res that is the last or last-but-one argument leaves the missing value(s) as they are.
// A value that is not a whole number from 1 to maxScreenSize is refused. Every other option
// that lacks its value, or has one out of range, is refused.
CommandLine parseCommandLine(int argc, const char* const* argv, int width, int height);

// Every option, one line each, then the keys.
std::string helpText();

// A beat as the messages about --start show it ("%g": "96", "100.5", "1e+09").
std::string beatText(double beat);

inline constexpr int maxScreenSize = 1000000;
inline constexpr int maxFps = 240;
inline constexpr double maxStartBeat = 1.0e9;  // keeps beat x 70560 bytes far inside 64 bits
