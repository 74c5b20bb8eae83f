#pragma once
// Instructions per frame under callgrind, split into the program's own code and the libraries
// it calls, with the program's heaviest functions.
#include <string>
#include <vector>

struct FunctionCost {
  std::string function;  // as callgrind names it
  std::string file;      // source file, relative to the source folder
  double perFrame = 0;   // instructions (self cost)
};

struct CallgrindProfile {
  bool ran = false;
  std::string error;
  double beat = 0;
  int frames = 0;
  // Instructions per frame inside drawFrameAt, by where they were executed.
  double total = 0;
  double ours = 0;    // app/ gfx/ math/ geometry/ scenes/ and the bottom floor
  double libm = 0;
  double libc = 0;    // allocation, copies (libc, libstdc++)
  double gl = 0;      // GL dispatch and the Mesa driver
  double other = 0;
  std::vector<FunctionCost> heaviest;  // ours, by self cost, at most 12
};

// Runs `child` (a command line of this program in profile mode, drawing `frames` frames of
// `beat`) under valgrind --tool=callgrind, counting only inside drawFrameAt.
CallgrindProfile profileWithCallgrind(const std::vector<std::string>& child,
                                      const std::vector<std::string>& environment, double beat,
                                      int frames, const std::string& sourceDir);
