#pragma once
// The measurements that each run in a fresh process of their own (the start-up state of the
// demo is process-wide and made once). The parent starts this program again with
// "--child MODE"; the child reports with report() (bench/child_process.h).
#include <string>

struct ChildOptions {
  std::string mode;     // startup | frames | clock | profile | long-run
  int width = 1280;     // pixels
  int height = 720;
  int frames = 30;      // timed frames per measurement (frames, profile, long-run)
  double seconds = 10;  // clock
  double beat = 208;    // profile
  bool replay = true;   // frames: also the limits (empty, passes, replay)
};

// Set by main() on entry (monotonicSeconds).
extern double processMainAt;

int runChildMode(const ChildOptions& options);
