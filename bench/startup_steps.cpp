#include "bench/startup_steps.h"

#include <GL/glew.h>

#include <cstdio>
#include <ctime>
#include <type_traits>

#include "app/app_window.h"
#include "app/caption_decoding.h"
#include "app/frame.h"
#include "app/globals.h"
#include "app/music.h"
#include "app/startup.h"
#include "gfx/programs.h"
#include "platform/window.h"

double monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

namespace {

// Runs `step`, adds its duration to *seconds and returns its result.
template <typename Step>
auto timed(double* seconds, Step step) {
  const double from = monotonicSeconds();
  if constexpr (std::is_void_v<decltype(step())>) {
    step();
    *seconds = monotonicSeconds() - from;
  } else {
    auto result = step();
    *seconds = monotonicSeconds() - from;
    return result;
  }
}

}  // namespace

bool runStartup(int width, int height, StartupSteps* steps) {
  screenWidth = width;
  screenHeight = height;
  appWindow = new AppWindow;
  if (!timed(&steps->window, [] { return appWindow->create(); })) {
    std::fprintf(stderr, "bench: the window or its GL context could not be created\n");
    return false;
  }
  platform::showCursor(false);
  startCaptionDecoding();
  if (steps->music) {
    try {
      timed(&steps->musicDecode, [] { initMusic(); });
    } catch (const MusicError& error) {
      std::fprintf(stderr, "bench: %s\n", error.what());
      return false;
    }
  }
  timed(&steps->shaders, [] {
    createVertexArray();
    buildPrograms();
  });
  if (timed(&steps->captions, [] { return loadCaptions(); }) != 0) return false;
  if (timed(&steps->targets, [] { return createRenderTargets(); }) != 0) return false;
  timed(&steps->rest, [&] {
    if (steps->music) startMusic();
    createCameraAndLights();
    createScreenQuad();
  });
  if (steps->music) {
    timed(&steps->firstFrame, [] {
      drawFrameAt(currentBeatTime());
      glFinish();
    });
  }
  return true;
}
