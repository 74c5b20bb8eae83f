/*
 * Brings up video, a window and GL in a fixed order and returns the same window on later calls; a
 * step that fails prints its reason and aborts the process.
 */
#include "support/gl_context.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/gl_loader.h"
#include "window/window.h"

namespace {
std::intptr_t passThrough(platform::Window* window, const platform::Message& message) {
  return platform::defaultWindowProc(window, message);
}

[[noreturn]] void fail(const char* what, const std::string& why) {
  std::fprintf(stderr, "test GL context: %s: %s\n", what, why.c_str());
  std::abort();
}
}  // namespace

platform::Window* ensureGlContext(int width, int height) {
  // Only the first call's width and height count; later calls return before reading them.
  static platform::Window* window = nullptr;
  if (window) return window;
  std::string error;
  if (!platform::initVideo(&error)) fail("video", error);
  platform::WindowSpec spec;
  spec.title = "test";
  spec.width = width;
  spec.height = height;
  spec.fullscreen = false;
  spec.proc = passThrough;
  window = platform::createWindow(spec, &error);
  if (!window) fail("window", error);
  // GLEW can load entry points only with a context current, so this one comes before the 3.3
  // context.
  if (!platform::createLegacyContext(window, &error)) fail("legacy context", error);
  if (!loadGlEntryPoints()) fail("glew", "glewInit failed");
  if (!platform::createForwardCompatibleContext(window, 3, 3, &error)) fail("3.3 context", error);
  // A forward-compatible context has no default vertex array object, and attribute setup and draws
  // need one bound.
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glViewport(0, 0, width, height);
  return window;
}
