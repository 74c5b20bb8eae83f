#pragma once
// What the command line asks for: one field per option, at its default until the option is given.
// The options' table, which parses the arguments into these fields, is the program's
// (app/option_table.h).
#include <limits>
#include <string>
#include <vector>

#include "show/globals.h"

// --end not given: a capture runs on until the timeline ends.
inline constexpr double noEndBeat = std::numeric_limits<double>::infinity();
// --still not given: the demo plays.
inline constexpr double noStillBeat = -1.0;

// The limits named below are the capture's options' (maxFps, maxCrf, ...) and the table's.
struct CommandLine {
  int width = defaultScreenWidth;    // pixels, --res
  int height = defaultScreenHeight;  // pixels, --res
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
  std::string sync;          // --sync [HOST:]PORT: follow a sync editor there, "127.0.0.1:1338" bare; "": none
  double stillBeat = noStillBeat;  // --still BEAT: only this beat drawn, no music, until the window is closed
  bool help = false;         // --help or -h anywhere: print helpText() and exit 0
  bool version = false;      // --version anywhere (and no --help): print versionText() and exit 0
  bool valid = true;         // false: `error` names the option and the value at fault
  std::string error;
  std::vector<std::string> warnings;  // "warning: ignoring unknown option --foo", one per option
};

// A beat as the messages about --start show it ("%g": "96", "100.5", "1e+09").
std::string beatText(double beat);
