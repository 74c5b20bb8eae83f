#pragma once
// The walk over the command line's arguments, each option as its row of the table says.
//
// Every argument from index 0 on is looked at; "--res W H" sets the screen size (a later --res
// wins, its values are not skipped). The other options are listed in helpText(). An option that
// takes one value has it attached ("--fps=30") or consumes the argument after it ("--fps 30").
// Arguments that do not start with "--" are ignored, "-h" but one. An unknown "--" option near a
// known one (a typo, or its first letters) is refused with "did you mean"; any other is ignored
// with a warning.
#include "app/program_line.h"

// width/height: the values in force before the walk (screenWidth, screenHeight).
// A --res that is the last or last-but-one argument leaves the missing value(s) as they are.
// A value that is not a whole number from 1 to maxScreenSize is refused, "WxH" and "--res=..."
// with the hint "use --res W H". A beat above maxBeatValue is refused, whatever the option. Every
// other option that lacks its value, has one out of range, or has a value it does not take
// ("--vsync=1"), is refused. The walk stops at the first refusal; `error` then names the option
// and the value. After the walk, an --end at or before the --start (in force after every option,
// whatever their order) is refused.
ProgramLine parseCommandLine(int argc, const char* const* argv, int width, int height);
