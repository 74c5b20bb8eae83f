#pragma once
// What the program's command line asks for: the demo's CommandLine, and what the program answers
// itself instead of playing or capturing.
#include "show/command_line.h"

struct ProgramLine : CommandLine {
  int planSegments = 0;  // --print-plan N: print the frames a capture of --fps, --start and --end
                         // would hold, cut into N segments, and exit 0; 1..maxPlanSegments, 0: not asked
};
