#pragma once
// Everything one benchmark run measured, printed as a table and written as JSON.
#include <string>
#include <vector>

#include "bench/beat_clock_quality.h"
#include "bench/callgrind_profile.h"
#include "bench/frame_times.h"
#include "bench/long_run.h"
#include "bench/startup_steps.h"

// Goals the figures are held against.
inline constexpr double targetOverheadRatio = 1.10;  // frame / replay, every section
inline constexpr double targetStartupSeconds = 0.5;  // at 1920x1080
inline constexpr double targetClockP99Ms = 0.25;

// What every measurement made in a child process of its own holds beside its figures.
struct ChildResult {
  int width = 0;
  int height = 0;
  std::string error;  // empty when measured
};

struct ResolutionFrames : ChildResult {
  FrameTimes times;
};

struct StartupResult : ChildResult {
  int runs = 0;
  // Medians over the runs, seconds.
  double total = 0;   // process created -> first frame presented and finished
  double launch = 0;  // process created -> main() (loading the program and its libraries)
  StartupTimes steps;
};

struct ClockResult : ChildResult {
  double seconds = 0;
  BeatClockQuality quality;
};

struct NoopResult : ChildResult {
  std::vector<double> frameMs;   // per section
  std::vector<double> replayMs;  // per section: the same GL calls without our CPU work
};

struct LongRunOutput : ChildResult {
  LongRunResult result;
};

struct BenchResults {
  std::string date;      // UTC, ISO 8601
  std::string renderer;  // GL_RENDERER of the frame runs
  int frames = 0;        // timed frames per measurement
  std::vector<ResolutionFrames> resolutions;
  std::vector<StartupResult> startups;
  ClockResult clock;
  NoopResult noop;
  CallgrindProfile callgrind;
  bool callgrindSkipped = false;
  bool hasLongRun = false;
  LongRunOutput longRun;
};

void printResults(const BenchResults& results);
std::string resultsJson(const BenchResults& results);
// The sections measured, in order, as a JSON array of {"section": NAME, "beat": BEAT}.
std::string sectionsJson();
void printLongRun(const LongRunOutput& output);
