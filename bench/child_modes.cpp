#include "bench/child_modes.h"

#include <GL/glew.h>

#include <cstdio>

#include "show/frame.h"
#include "bench/beat_clock_quality.h"
#include "bench/child_process.h"
#include "bench/frame_times.h"
#include "bench/long_run.h"
#include "bench/startup_steps.h"
#include "platform/window.h"

double processMainAt = 0;

namespace {

std::string text(double value) { return formatNumber(value); }
std::string text(long value) { return std::to_string(value); }

void reportRenderer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  report("renderer", {renderer ? renderer : "unknown"});
}

int startupMode(const ChildOptions& options) {
  StartupTimes steps;
  if (!runStartup(options.width, options.height, &steps)) return 1;
  const double presentedAt = monotonicSeconds();
  report("main", {text(processMainAt)});
  report("presented", {text(presentedAt)});
  report("steps", {text(steps.window), text(steps.musicDecode), text(steps.shaders),
                   text(steps.captions), text(steps.targets), text(steps.rest),
                   text(steps.firstFrame)});
  return 0;
}

int framesMode(const ChildOptions& options) {
  StartupTimes steps;
  if (!runStartup(options.width, options.height, &steps)) return 1;
  reportRenderer();
  const FrameTimes times = measureFrameTimes(options.frames, options.replay);
  report("empty", {text(times.emptyMs)});
  for (std::size_t n = 0; n < times.sections.size(); ++n) {
    const SectionTimes& s = times.sections[n];
    report("section", {std::to_string(n), text(s.frameMs), text(s.passesMs), text(s.replayMs),
                       s.replayMatches ? "1" : "0", text(s.drawCalls), text(s.glCalls),
                       text(s.overheadRatio)});
  }
  return 0;
}

int clockMode(const ChildOptions& options) {
  StartupTimes steps;
  if (!runStartup(options.width, options.height, &steps)) return 1;
  const BeatClockQuality q = measureBeatClock(options.seconds);
  report("clock", {text(q.increments), text(q.frameMs), text(q.p50ErrorMs), text(q.p99ErrorMs),
                   text(q.maxErrorMs), text(q.backwardSteps), text(q.driftMs)});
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
  glFinish();
  report("profiled", {std::to_string(options.frames)});
  return 0;
}

int longRunMode(const ChildOptions& options) {
  StartupTimes steps;
  steps.music = false;
  if (!runStartup(options.width, options.height, &steps)) return 1;
  const LongRunResult result = runLongRun(options.frames);
  for (const LongRunSample& s : result.samples) {
    report("sample", {text(s.frame), text(s.objects.buffers), text(s.objects.textures),
                      text(s.objects.framebuffers), text(s.objects.renderbuffers),
                      text(s.objects.programs), text(s.residentKb)});
  }
  report("long-run", {text(result.seconds), result.flat ? "1" : "0"});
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
  return 2;
}
