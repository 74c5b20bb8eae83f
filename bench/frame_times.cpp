#include "bench/frame_times.h"

#include <GL/glew.h>

#include "bench/startup_steps.h"
#include "bench/stats.h"
#include "show/app_window.h"
#include "show/frame.h"
#include "show/globals.h"
#include "show/timeline.h"
#include "support/frame_grab.h"
#include "support/gl_recording.h"
#include "window/window.h"

const std::vector<BenchSection>& benchSections() {
  // The beat measured in each section, and its label; the number before the label is the
  // timeline's own.
  struct Chosen {
    const char* label;
    double beat;
  };
  static constexpr Chosen chosen[] = {
      {"intro", 20.0}, {"spiral chains", 48.0}, {"city", 80.0},  {"city", 112.0},     {"tree", 144.0},
      {"arc", 176.0},  {"field", 208.0},        {"field", 240.0}, {"greetings", 262.0}, {"thanks", 290.0},
  };
  static const std::vector<BenchSection> sections = [] {
    std::vector<BenchSection> named;
    for (const Chosen& c : chosen) {
      named.push_back({std::to_string(timelineEntry(c.beat).section) + " " + c.label, c.beat});
    }
    return named;
  }();
  return sections;
}

namespace {

constexpr int untimedFrames = 3;  // shader variants compiled, caches warm

// Milliseconds of draw() + glFinish.
template <typename Draw>
double timedMs(Draw draw) {
  const double from = monotonicSeconds();
  draw();
  glFinish();
  return (monotonicSeconds() - from) * 1000.0;
}

void clearWindow() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(0.09f, 0.05f, 0.06f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void emptyFrame() {
  clearWindow();
  platform::swapBuffers(appWindow->window);
}

// The frame of drawFrameAt without the title, the scene, the particles and the caption: the
// clears and the depth state, the copy pass, the final pass and the swap.
void passesOnly(ProgramId finalProgram, double sectionTime) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  beginFrame();
  runPassChain(finalProgram, sectionTime);
}

// The presented picture of draw().
template <typename Draw>
std::vector<std::uint8_t> presentedPixels(Draw draw) {
  FrameGrabber grabber(screenWidth, screenHeight);
  const platform::ObservedPresents observed(appWindow->window, &grabber);
  draw();
  return grabber.frames == 1 ? grabber.pixels : std::vector<std::uint8_t>{};
}

SectionTimes measureSection(const BenchSection& section, int frames, bool replay) {
  SectionTimes times;
  times.name = section.name;
  times.beat = section.beat;
  const TimelineEntry entry = timelineEntry(section.beat);
  const auto drawWholeFrame = [&] { drawFrameAt(section.beat); };
  const auto drawPasses = [&] { passesOnly(*entry.finalProgram, entry.sectionTime); };

  GlRecording recording;
  if (replay) {
    const platform::ObservedPresents observed(appWindow->window, &recording);
    recording.start();
    drawWholeFrame();
    recording.stop();
    glFinish();
    times.drawCalls = static_cast<long>(recording.count(GlOp::DrawElements));
    times.glCalls = static_cast<long>(recording.commands.size());
  }
  const auto drawReplay = [&] { recording.replay(appWindow->window); };

  // The three kinds of frame take turns, so that load from elsewhere on the machine falls on
  // all of them alike.
  std::vector<double> frameSamples, passesSamples, replaySamples, ratios;
  for (int n = 0; n < untimedFrames + frames; ++n) {
    const double frame = timedMs(drawWholeFrame);
    const double passes = replay ? timedMs(drawPasses) : 0.0;
    const double replayed = replay ? timedMs(drawReplay) : 0.0;
    if (n < untimedFrames) continue;
    frameSamples.push_back(frame);
    passesSamples.push_back(passes);
    replaySamples.push_back(replayed);
    if (replay) ratios.push_back(frame / replayed);
  }
  times.frameMs = median(frameSamples);
  if (!replay) return times;
  times.passesMs = median(passesSamples);
  times.replayMs = median(replaySamples);
  times.overheadRatio = median(ratios);

  const auto drawn = presentedPixels(drawWholeFrame);
  const auto replayedPixels = presentedPixels(drawReplay);
  times.replayMatches = !drawn.empty() && drawn == replayedPixels;
  return times;
}

}  // namespace

FrameTimes measureFrameTimes(int frames, bool replay) {
  FrameTimes result;
  if (replay) {
    std::vector<double> samples;
    for (int n = 0; n < untimedFrames + frames; ++n) {
      const double ms = timedMs(emptyFrame);
      if (n >= untimedFrames) samples.push_back(ms);
    }
    result.emptyMs = median(samples);
  }
  for (const BenchSection& section : benchSections()) {
    result.sections.push_back(measureSection(section, frames, replay));
  }
  return result;
}
