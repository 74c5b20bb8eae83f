#pragma once
// The command line. Every argument from index 0 on is looked at; "--res W H" sets the screen
// size (a later --res wins). Unknown arguments are ignored.
#include <string>

struct CommandLine {
  int width = 1920;   // pixels
  int height = 1080;  // pixels
  bool valid = true;  // false: `error` names the value at fault
  std::string error;
};

// width/height: the values in force before the walk (screenWidth, screenHeight).
// A --res that is the last or last-but-one argument leaves the missing value(s) as they are.
// A value that is not a whole number from 1 to maxScreenSize is refused.
CommandLine parseCommandLine(int argc, const char* const* argv, int width, int height);

inline constexpr int maxScreenSize = 1000000;
