/*
 * Starts the whole program once on a test GL context, then draws single frames on request and
 * returns their pixels. startDemoOffscreen has to come before renderBeat, which relies on the
 * screen size set there and on the application window. The PNG helpers work on tightly packed RGB
 * rows.
 */
#include "support/demo_harness.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "show/app_window.h"
#include "show/frame.h"
#include "show/globals.h"
#include "show/startup.h"
#include "support/frame_grab.h"
#include "support/gl_context.h"
#include "window/window.h"

void startDemoOffscreen(int width, int height) {
  static bool started = false;
  // A later call returns here, so its width and height are ignored.
  if (started) return;
  started = true;
  screenWidth = width;
  screenHeight = height;
  StartupConfig config;
  config.window = WindowKind::TestContext;
  config.testWindow = ensureGlContext(width, height);
  config.music = false;
  // From here on, relative paths resolve against the data folder, including those passed to
  // writePng and readPng.
  if (chdir(DEMO_SOURCE_DIR "/data") != 0) {
    std::perror(DEMO_SOURCE_DIR "/data");
    std::abort();
  }
  if (startUp(config) != 0) std::abort();
}

RenderedFrame renderBeat(double beat) {
  FrameGrabber grabber(screenWidth, screenHeight);
  const platform::ObservedPresents observed(appWindow->window, &grabber);
  platform::Message message;
  while (platform::peekMessage(message)) {
  }
  drawFrameAt(beat);
  RenderedFrame frame;
  // Exactly one present counts; pixels is copied either way.
  frame.presented = grabber.frames == 1;
  frame.pixels = grabber.pixels;
  while (platform::peekMessage(message)) {  // a quit request of a frame past the end
  }
  return frame;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  stbi_write_png_compression_level = 9;
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

bool readPng(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgb) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), width, height, &channels, 3);
  if (!data) return false;
  // The cast comes first so that the whole product is computed in size_t.
  rgb->assign(data, data + static_cast<std::size_t>(*width) * *height * 3);
  stbi_image_free(data);
  return true;
}
