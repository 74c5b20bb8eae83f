/*
 * Runs the start-up table stage by stage, adding each stage's elapsed time to its figure in the
 * caller's StartupTimes. A step name without a figure, or a nonzero exit code, ends the run with a
 * message. With music on, one frame is then drawn and timed.
 */
#include "bench/startup_steps.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "show/frame.h"
#include "show/globals.h"
#include "show/music.h"
#include "show/startup.h"

double monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

namespace {

// The figure each step of the start-up table is added to; the last four make up "rest".
double* figureOf(const char* step, StartupTimes* steps) {
  const struct {
    const char* step;
    double* seconds;
  } figures[] = {
      {"window and context", &steps->window}, {"music", &steps->musicDecode},
      {"shaders", &steps->shaders},            {"captions", &steps->captions},
      {"render targets", &steps->targets},     {"playback", &steps->rest},
      {"camera and lights", &steps->rest},     {"show file", &steps->rest},
      {"screen quad", &steps->rest},
  };
  for (const auto& figure : figures) {
    if (std::strcmp(figure.step, step) == 0) return figure.seconds;
  }
  return nullptr;
}

}  // namespace

bool runStartup(int width, int height, StartupTimes* steps) {
  screenWidth = width;
  screenHeight = height;
  StartupConfig config;
  config.music = steps->music;
  for (const StartupStage& stage : startupStages) {
    double* seconds = figureOf(stage.name, steps);
    // Checked before the stage runs, so a step added or renamed in the table cannot go untimed
    // unnoticed.
    if (!seconds) {
      std::fprintf(stderr, "bench: no figure for the start-up step \"%s\"\n", stage.name);
      return false;
    }
    // The elapsed time is added rather than assigned because several steps share "rest"; a failing
    // stage's time is counted too.
    const double from = monotonicSeconds();
    const int failure = runStage(stage, config);
    *seconds += monotonicSeconds() - from;
    if (failure != 0) {
      std::fprintf(stderr, "bench: the start-up step \"%s\" failed (exit code %d)\n", stage.name, failure);
      return false;
    }
  }
  if (steps->music) {
    const double from = monotonicSeconds();
    drawFrameAt(currentBeatTime());
    // Waits for the GL to complete the frame; otherwise the figure could cover little more than
    // issuing its commands.
    glFinish();
    steps->firstFrame = monotonicSeconds() - from;
  }
  return true;
}
