// The benchmark: frame times per section beside their limits, start-up, beat clock quality, the
// CPU cost per frame, and (on request) the long run. Each measurement runs in a fresh process
// of this program ("--child MODE"), on SDL's offscreen video driver and dummy audio driver.
//
//   demo_bench [--json FILE] [--data DIR] [--frames N] [--startup-runs N] [--no-callgrind]
//              [--only frames|startup|clock|noop|callgrind]...
//   demo_bench --long-run [FRAMES]     only the long run (default 10,000 frames at 320x180)
//   demo_bench --capture [whole]       only the capture's speed (with "whole": the whole demo too)
//   demo_bench --sections              only the sections' names and beats, as JSON (what the
//                                      browser benchmark measures by)
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/capture_speed.h"
#include "bench/child_modes.h"
#include "bench/child_process.h"
#include "bench/report_figures.h"
#include "bench/results.h"
#include "bench/startup_steps.h"
#include "bench/stats.h"

namespace {

// Holds the options of both roles, since the parent starts this same program as its child and both
// command lines go through parse(). The `child` part is used only when isChild is set.
struct Options {
  std::string json = DEMO_SOURCE_DIR "/bench/results.json";
  std::string data = DEMO_SOURCE_DIR "/data";
  int frames = 30;
  int startupRuns = 5;
  bool callgrind = true;
  std::vector<std::string> only;  // measurements to run; empty: all
  bool longRunOnly = false;
  bool captureOnly = false;
  bool captureWhole = false;
  bool sectionsOnly = false;
  long longRunFrames = 10000;
  ChildOptions child;
  bool isChild = false;
};

const std::vector<std::string> driverEnvironment = {"SDL_VIDEODRIVER=offscreen",
                                                    "SDL_AUDIODRIVER=dummy"};

// Never returns, so parse() and wholeNumber() can call it at any point without handling a result.
[[noreturn]] void usage(const char* problem) {
  std::fprintf(stderr,
               "demo_bench: %s\nusage: demo_bench [--json FILE] [--data DIR] [--frames N] "
               "[--startup-runs N] [--no-callgrind] [--only frames|startup|clock|noop|callgrind]... "
               "| --long-run [FRAMES] | --capture [whole] | --sections\n",
               problem);
  std::exit(2);
}

long wholeNumber(const char* text, const char* option) {
  char* end = nullptr;
  const long value = text ? std::strtol(text, &end, 10) : 0;
  // The null test must come first, because end is still null when there is no text. "30x" fails on
  // the rest, and an empty text fails because its value is 0.
  if (!text || *end != '\0' || value < 1) usage((std::string(option) + " needs a whole number above 0").c_str());
  return value;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Null at the last argument, so an option that lacks its value matches no branch that needs
    // one and ends in the usage message.
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--json" && next) {
      o.json = argv[++i];
    } else if (arg == "--data" && next) {
      o.data = argv[++i];
    } else if (arg == "--frames" && next) {
      o.frames = static_cast<int>(wholeNumber(argv[++i], "--frames"));
    } else if (arg == "--startup-runs" && next) {
      o.startupRuns = static_cast<int>(wholeNumber(argv[++i], "--startup-runs"));
    } else if (arg == "--only" && next) {
      o.only.emplace_back(argv[++i]);
    } else if (arg == "--no-callgrind") {
      o.callgrind = false;
    } else if (arg == "--long-run") {
      o.longRunOnly = true;
      // The count is optional: "--long-run 400" takes 400, while "--long-run --frames 5" keeps the
      // default and leaves "--frames" for the next round.
      if (next && next[0] != '-') o.longRunFrames = wholeNumber(argv[++i], "--long-run");
    } else if (arg == "--capture") {
      o.captureOnly = true;
      // Steps over "whole" and sets the flag in one go; i starts at 1, so the comparison is always
      // true.
      if (next && std::string(next) == "whole") o.captureWhole = ++i > 0;
    } else if (arg == "--sections") {
      o.sectionsOnly = true;
    } else if (arg == "--child" && next) {
      o.isChild = true;
      o.child.mode = argv[++i];
    } else if (arg == "--res" && i + 2 < argc) {
      // Two separate statements, so that the width is surely read before the height. The branch's
      // test has already made sure that both arguments exist.
      o.child.width = static_cast<int>(wholeNumber(argv[++i], "--res"));
      o.child.height = static_cast<int>(wholeNumber(argv[++i], "--res"));
    } else if (arg == "--child-frames" && next) {
      o.child.frames = static_cast<int>(wholeNumber(argv[++i], "--child-frames"));
    } else if (arg == "--seconds" && next) {
      o.child.seconds = std::strtod(argv[++i], nullptr);
    } else if (arg == "--beat" && next) {
      o.child.beat = std::strtod(argv[++i], nullptr);
    } else if (arg == "--no-replay") {
      o.child.replay = false;
    } else {
      usage(("unknown or incomplete option " + arg).c_str());
    }
  }
  return o;
}

// Builds a command line that parse() understands in the child. The executable's path comes first
// because runChild starts argv[0]; the arguments of the mode follow the resolution.
std::vector<std::string> childCommand(const std::string& mode, int width, int height,
                                      std::vector<std::string> extra = {}) {
  std::vector<std::string> command = {selfExecutable(), "--child", mode, "--res",
                                      std::to_string(width), std::to_string(height)};
  command.insert(command.end(), extra.begin(), extra.end());
  return command;
}

// The reason a child failed, for the table.
std::string failure(const ChildRun& run) {
  // A child that never started has no signal and shows exit code -1, followed by runChild's
  // "cannot start" text.
  std::string reason = run.signal ? "ended by signal " + std::to_string(run.signal)
                                  : "exit code " + std::to_string(run.exitCode);
  // Keeps the last 300 bytes, where a failing program's final message stands; line breaks become
  // spaces so that the reason fits on one line.
  std::string tail = run.errors.size() > 300 ? run.errors.substr(run.errors.size() - 300) : run.errors;
  for (char& c : tail) if (c == '\n') c = ' ';
  return reason + (tail.empty() ? "" : ": " + tail);
}

// Runs the child and hands its run to `read`. False, the reason in result->error, when the child
// failed or left out a report or figure that `read` asks for.
template <typename Read>
bool runAndRead(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                ChildResult* result, Read read) {
  // The run lives only until this function returns, so `read` must copy what it wants to keep from
  // the reports.
  const ChildRun run = runChild(command, environment);
  if (!run.ok()) {
    result->error = failure(run);
    return false;
  }
  try {
    read(run);
  } catch (const ReportError& e) {
    // Figures read before the exception stay in the result, so an empty error, not a filled
    // figure, tells that the result is complete.
    result->error = e.what();
    return false;
  }
  return true;
}

// The sections of a frames child, in the order measured.
std::vector<SectionTimes> readSections(const ChildRun& run) {
  std::vector<SectionTimes> sections;
  for (const Report& report : run.all("section")) {
    long index = 0;
    report.read("index", &index);
    // Tested as a signed number before the cast, since a negative index would turn into a huge
    // unsigned one.
    if (index < 0 || static_cast<std::size_t>(index) >= benchSections().size()) {
      throw ReportError("the child's report 'section' has index " + std::to_string(index) + ", not a section's");
    }
    const BenchSection& section = benchSections()[static_cast<std::size_t>(index)];
    SectionTimes s;
    // The name comes from this process's own table, since the report identifies the section by its
    // index.
    s.name = section.name;
    s.beat = section.beat;
    readFigures(report, s);
    sections.push_back(s);
  }
  return sections;
}

std::vector<std::string> framesArguments(long frames) { return {"--child-frames", std::to_string(frames)}; }

ResolutionFrames measureFrames(int width, int height, int frames, BenchResults& results) {
  std::fprintf(stderr, "frames at %dx%d...\n", width, height);
  // The error starts empty and is filled by runAndRead on failure. The result is returned either
  // way, so a failed resolution still has an entry with its reason.
  ResolutionFrames res{{width, height, ""}, {}};
  runAndRead(childCommand("frames", width, height, framesArguments(frames)), driverEnvironment, &res,
             [&](const ChildRun& run) {
               // The first resolution that succeeds supplies the renderer's name, and later ones
               // leave it alone.
               if (results.renderer.empty()) results.renderer = run.first("renderer").text("name");
               res.times.emptyMs = run.first("empty").number("ms");
               res.times.sections = readSections(run);
             });
  return res;
}

// Starts a new child for each run and takes medians, so that one slow start does not shift the
// result.
StartupResult measureStartup(int width, int height, int runs) {
  std::fprintf(stderr, "start-up at %dx%d, %d runs...\n", width, height, runs);
  StartupResult result{{width, height, ""}, runs, 0, 0, {}};
  std::vector<double> total, launch;
  std::map<std::string, std::vector<double>> steps;  // each step's seconds, run by run
  for (int n = 0; n < runs; ++n) {
    const auto read = [&](const ChildRun& run) {
      const Report& report = run.first("startup");
      // The moments are clock readings of the child and spawnedAt is one of this process, so both
      // must read the same clock. Spawned at 100.0, main at 100.05 and presented at 100.8 give a
      // launch of 0.05 s and a total of 0.8 s.
      total.push_back(report.number("presented") - run.spawnedAt);
      launch.push_back(report.number("main") - run.spawnedAt);
      // Walks the result's own steps just for their names; the values come from the report and are
      // collected under those names.
      eachFigure(result.steps, [&](const char* name, double&) { steps[name].push_back(report.number(name)); });
    };
    // The first failed run ends the measurement and leaves total and launch at 0 beside the error,
    // instead of medians over fewer runs than stated.
    if (!runAndRead(childCommand("startup", width, height), driverEnvironment, &result, read)) return result;
  }
  result.total = median(total);
  result.launch = median(launch);
  // Each step gets its own median, possibly from different runs, so the steps need not add up to
  // the total.
  eachFigure(result.steps, [&](const char* name, double& step) { step = median(steps[name]); });
  return result;
}

ClockResult measureClock(int width, int height, double seconds) {
  std::fprintf(stderr, "beat clock, %.0f s...\n", seconds);
  ClockResult result{{width, height, ""}, seconds, {}};
  runAndRead(childCommand("clock", width, height, {"--seconds", formatNumber(seconds)}), driverEnvironment, &result,
             [&](const ChildRun& run) { readFigures(run.first("clock"), result.quality); });
  return result;
}

// Adds to the usual drivers the setting that makes Mesa's Gallium drivers discard the rendering
// work, which leaves mainly the CPU cost of issuing the calls.
std::vector<std::string> noopEnvironment() {
  std::vector<std::string> env = driverEnvironment;
  env.push_back("GALLIUM_NOOP=1");
  return env;
}

NoopResult measureNoop(int width, int height, int frames) {
  std::fprintf(stderr, "no-op driver...\n");
  NoopResult result{{width, height, ""}, {}, {}};
  runAndRead(childCommand("frames", width, height, framesArguments(frames)), noopEnvironment(), &result,
             [&](const ChildRun& run) {
               // Position n in both lists stands for section n of benchSections(); main() relies
               // on this to find the heaviest section. A bad section report throws before anything
               // is appended, so the lists are then empty.
               for (const SectionTimes& s : readSections(run)) {
                 result.frameMs.push_back(s.frameMs);
                 result.replayMs.push_back(s.replayMs);
               }
             });
  return result;
}

LongRunOutput measureLongRun(long frames) {
  std::fprintf(stderr, "long run, %ld frames...\n", frames);
  LongRunOutput out{{320, 180, ""}, {}};
  // Takes the resolution from the result itself, so the size reported is the size that was run.
  runAndRead(childCommand("long-run", out.width, out.height, framesArguments(frames)), driverEnvironment, &out,
             [&](const ChildRun& run) {
               readFigures(run.first("long-run"), out.result);
               // The samples come as lines of their own, in the order drawn, and are appended to
               // the summary read above.
               for (const Report& report : run.all("sample")) {
                 LongRunSample s;
                 readFigures(report, s);
                 out.result.samples.push_back(s);
               }
             });
  return out;
}

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  // The closing Z marks UTC, which is why the time is split with gmtime and not localtime.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
  return text;
}

bool writeJson(const std::string& path, const BenchResults& results) {
  std::ofstream file(path);
  file << resultsJson(results);
  // A failed open leaves the stream in a failed state and the write above does nothing, so this
  // one test covers it.
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the options are parsed, so that a child's launch time ends where main() begins.
  processMainAt = monotonicSeconds();
  Options options = parse(argc, argv);
  // Comes before the folder change below: a child inherits the data folder as its current
  // directory from the parent and must not enter it again.
  if (options.isChild) return runChildMode(options.child);
  // Needs neither the data folder nor a child, and prints nothing but the JSON, so that another
  // program can read standard output directly.
  if (options.sectionsOnly) {
    std::fputs(sectionsJson().c_str(), stdout);
    return 0;
  }

  // Children run in the data folder, as the program does; the JSON path stays where it was given.
  options.json = std::filesystem::absolute(options.json).string();
  if (::chdir(options.data.c_str()) != 0) {
    std::fprintf(stderr, "demo_bench: cannot enter the data folder %s: %s\n", options.data.c_str(),
                 std::strerror(errno));
    return 1;
  }

  if (options.captureOnly) return measureCaptureSpeed(DEMO_PROGRAM, options.captureWhole);

  BenchResults results;
  results.date = utcNow();
  results.frames = options.frames;
  if (options.longRunOnly) {
    results.hasLongRun = true;
    results.longRun = measureLongRun(options.longRunFrames);
    printLongRun(results.longRun);
    // The exit code doubles as the verdict: 1 when the child failed or the run was not flat. This
    // path writes no JSON file.
    return results.longRun.error.empty() && results.longRun.result.flat ? 0 : 1;
  }

  const auto wanted = [&](const char* name) {
    return options.only.empty() ||
           std::find(options.only.begin(), options.only.end(), name) != options.only.end();
  };
  if (wanted("frames")) {
    results.resolutions.push_back(measureFrames(1280, 720, options.frames, results));
    results.resolutions.push_back(measureFrames(1920, 1080, options.frames, results));
  }
  if (wanted("startup")) {
    results.startups.push_back(measureStartup(1280, 720, options.startupRuns));
    results.startups.push_back(measureStartup(1920, 1080, options.startupRuns));
  }
  // A skipped measurement keeps "not run" as its error, which sets it apart from one that ran; a
  // measurement that does run replaces the whole value.
  results.clock = {{320, 180, "not run"}, 10.0, {}};
  if (wanted("clock")) results.clock = measureClock(320, 180, 10.0);
  results.noop = {{1920, 1080, "not run"}, {}, {}};
  // Callgrind picks its section from these figures, so "--only callgrind" runs the no-op
  // measurement too.
  if (wanted("noop") || wanted("callgrind")) results.noop = measureNoop(1920, 1080, options.frames);

  results.callgrindSkipped = !options.callgrind || !wanted("callgrind");
  if (!results.callgrindSkipped) {
    // The section whose frame costs the CPU most.
    std::size_t heaviest = 0;
    for (std::size_t n = 0; n < results.noop.frameMs.size(); ++n) {
      // The strict comparison keeps the first of equals: 2.0, 5.1, 5.1 gives index 1. When the
      // no-op measurement failed the list is empty, and index 0, the section at beat 20, is
      // profiled.
      if (results.noop.frameMs[n] > results.noop.frameMs[heaviest]) heaviest = n;
    }
    const double beat = benchSections().at(heaviest).beat;
    // Kept small because a program runs many times slower under callgrind.
    constexpr int profiledFrames = 5;
    std::fprintf(stderr, "callgrind at beat %.1f...\n", beat);
    results.callgrind = profileWithCallgrind(
        childCommand("profile", 1920, 1080,
                     {"--beat", formatNumber(beat), "--child-frames", std::to_string(profiledFrames)}),
        noopEnvironment(), beat, profiledFrames, DEMO_SOURCE_DIR);
  }

  // Printed before the file is written, so that the figures are still shown when the JSON cannot
  // be saved.
  printResults(results);
  if (!writeJson(options.json, results)) {
    std::fprintf(stderr, "demo_bench: cannot write %s\n", options.json.c_str());
    return 1;
  }
  std::printf("\nWritten: %s\n", options.json.c_str());
  // A failed measurement does not change this exit code; its reason stands in the error of its own
  // result.
  return 0;
}
