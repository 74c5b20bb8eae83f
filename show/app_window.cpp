#include "show/app_window.h"

#include <GL/glew.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "gfx/gl_loader.h"
#include "show/globals.h"
#include "window/window.h"

FrameRateCounter titleFrameCounter;

namespace {
constexpr int platformErrorCode = -1;  // SDL reports reasons as text, not numbers
constexpr double beatsPerBar = 4.0;

void reportReason(const char* what, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", what, reason.c_str());
}
}  // namespace

bool AppWindow::create() {
  title = "Demo";
  width = screenWidth;
  height = screenHeight;
  char text[256];

  std::string reason;
  if (!platform::initVideo(&reason)) {
    reportReason("video: cannot open a display", reason);
    std::snprintf(text, sizeof text, "Couldn't Register Window Class, ErrorCode: %i", platformErrorCode);
    platform::showMessageBox("ERROR", text);
    std::printf("Failed to register window class\n");
    return false;
  }

  platform::WindowSpec spec;
  spec.title = title;
  spec.width = width;
  spec.height = height;
  spec.fullscreen = fullscreen;
  spec.resizable = !fullscreen;
  spec.proc = windowProc;
  spec.createParam = this;
  window = platform::createWindow(spec, &reason);
  if (!window) {
    reportReason("window", reason);
    std::snprintf(text, sizeof text, "Failed to create base window before Video Acceleration\nErrorCode: %i",
                  platformErrorCode);
    platform::showMessageBox("ERROR", text);
    return false;
  }

  if (!platform::createLegacyContext(window, &reason)) {
    reportReason("GL context", reason);
    return false;
  }
  if (!loadGlEntryPoints()) return false;
  if (platform::createForwardCompatibleContext(window, 3, 3, &reason)) {
    platform::setSwapInterval(swapInterval);  // without swap control the driver's default stays
  } else {
    std::printf("No OpenGL 3.3 Support, fallback Version 2.1");
    std::fflush(stdout);
  }

  if (shown) platform::showWindow(window);
  applyInitialGlState();
  return true;
}

void applyInitialGlState() {
  glClearColor(0.4f, 0.6f, 0.9f, 0.0f);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // The first frame's opening clear reaches whichever framebuffer start-up left bound, not the
  // window; without this the window's depth buffer would hold whatever the driver left there
  // and could reject the first frame's final pass.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void AppWindow::updateTitle(double beat) {
  std::int32_t shown = 0;
  if (!titleFrameCounter.countFrame(platform::tickCount, &shown)) return;
  char text[256];
  const int length = std::snprintf(text, sizeof text, "%s %s %i", title, "FPS:", shown);
  if (showBeat && length > 0 && static_cast<std::size_t>(length) < sizeof text) {
    // Tenths cut, not rounded, so that the bar always matches the beat shown (211.96: 211.9 bar 52).
    const double shownBeat = std::floor(beat * 10.0) / 10.0;
    std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), " | beat %.1f bar %.0f", shownBeat,
                  std::floor(shownBeat / beatsPerBar));
  }
  platform::setTitle(window, text);
}
