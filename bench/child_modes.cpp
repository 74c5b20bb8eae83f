/*
 * Runs one measurement in this process and prints its figures as report lines for the parent to
 * parse. runChildMode picks the mode by name, and every mode starts the demo with runStartup
 * before it draws or measures, returning 1 if that fails. The parent accepts the figures only when
 * the process exits with 0, so a mode returns 0 only after its last report.
 */
#include "bench/child_modes.h"

#include <GL/glew.h>

#include <cstdio>

#include "bench/beat_clock_quality.h"
#include "bench/child_process.h"
#include "bench/frame_times.h"
#include "bench/long_run.h"
#include "bench/report_figures.h"
#include "bench/startup_steps.h"
#include "show/frame.h"
#include "window/window.h"

double processMainAt = 0;

namespace {

void reportRenderer() {
  // glGetString returns null without a current context, so this is called after runStartup, and a
  // null still gives a printable name.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  report("renderer", ReportFields().text("name", renderer ? renderer : "unknown"));
}

int startupMode(const ChildOptions& options) {
  StartupTimes steps;
  if (!runStartup(options.width, options.height, &steps)) return 1;
  // Read before any formatting or printing, so that the cost of reporting stays out of the
  // start-up time.
  const double presentedAt = monotonicSeconds();
  const ReportFields moments = ReportFields().add("main", processMainAt).add("presented", presentedAt);
  report("startup", figuresOf(steps, moments));
  return 0;
}

int framesMode(const ChildOptions& options) {
  StartupTimes steps;
  if (!runStartup(options.width, options.height, &steps)) return 1;
  reportRenderer();
  const FrameTimes times = measureFrameTimes(options.frames, options.replay);
  report("empty", ReportFields().add("ms", times.emptyMs));
  for (std::size_t n = 0; n < times.sections.size(); ++n) {
    // The parent looks the section up in benchSections() by this index, so the results must keep
    // that list's order.
    report("section", figuresOf(times.sections[n], ReportFields().add("index", static_cast<long>(n))));
  }
  return 0;
}

int clockMode(const ChildOptions& options) {
  StartupTimes steps;
  if (!runStartup(options.width, options.height, &steps)) return 1;
  const BeatClockQuality q = measureBeatClock(options.seconds);
  report("clock", figuresOf(q));
  return 0;
}

int profileMode(const ChildOptions& options) {
  StartupTimes steps;
  steps.music = false;
  if (!runStartup(options.width, options.height, &steps)) return 1;
  platform::Message message;
  for (int n = 0; n < options.frames; ++n) {
    drawFrameAt(options.beat);
    while (platform::peekMessage(message)) {
    }
  }
  // Waits for the GL work of every frame, so that none is still pending when the report says they
  // are done.
  glFinish();
  report("profiled", ReportFields().add("frames", static_cast<long>(options.frames)));
  return 0;
}

int longRunMode(const ChildOptions& options) {
  StartupTimes steps;
  steps.music = false;
  if (!runStartup(options.width, options.height, &steps)) return 1;
  const LongRunResult result = runLongRun(options.frames);
  for (const LongRunSample& s : result.samples) report("sample", figuresOf(s));
  report("long-run", figuresOf(result));
  return 0;
}

}  // namespace

int runChildMode(const ChildOptions& options) {
  if (options.mode == "startup") return startupMode(options);
  if (options.mode == "frames") return framesMode(options);
  if (options.mode == "clock") return clockMode(options);
  if (options.mode == "profile") return profileMode(options);
  if (options.mode == "long-run") return longRunMode(options);
  std::fprintf(stderr, "demo_bench: unknown child mode '%s'\n", options.mode.c_str());
  // Differs from the 1 of a failed start-up.
  return 2;
}
