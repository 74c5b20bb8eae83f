#pragma once
// Records the glDrawElements calls of a test executable linked with
// -Wl,--wrap=glDrawElements (in its tests/NAME_test.cmake); the calls still reach GL.
// Include in exactly one source file of that executable.
#include <GL/glew.h>

#include <vector>

struct DrawCall {
  GLenum mode;
  GLsizei count;
  GLenum type;
  const void* indices;
};

// Every glDrawElements call since the test last cleared the list, in order.
inline std::vector<DrawCall>& recordedDraws() {
  static std::vector<DrawCall> calls;
  return calls;
}

extern "C" void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                      const void* indices);
extern "C" void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                      const void* indices) {
  recordedDraws().push_back(DrawCall{mode, count, type, indices});
  __real_glDrawElements(mode, count, type, indices);
}
