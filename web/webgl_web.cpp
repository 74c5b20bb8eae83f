// What WebGL 2 refuses and desktop OpenGL lets pass, and what costs a browser dearly, in one
// place: the GL entry points defined in webgl_*_web.cpp stand in for the browser's own (reached
// as emscripten_glX) in the page's build, so that the drawing code issues exactly the calls it
// issues on the desktop.
//   - Shaders: the data's shaders are desktop GLSL ("#version 330"); WebGL takes GLSL ES 3.00,
//     which also asks for a default float precision in fragment shaders (here).
//   - The legacy matrix calls: a core desktop context only flags them as an error; WebGL has
//     none, and calling them stops the program (here).
//   - A viewport set before the context exists (the window's first Size message): desktop GL
//     ignores a call without a context (here).
//   - Location -1 (an attribute the shader does not use): WebGL refuses it where desktop GL
//     ignores it (webgl_arrays_web.cpp).
//   - A deleted buffer: desktop GL keeps it alive while a vertex array still points at it, WebGL
//     unbinds it, then refuses every draw with an enabled array that has no buffer. Arrays that
//     pointed at a deleted buffer are disabled: no draw reads them (the next draw that uses an
//     attribute enables and points it anew) (webgl_arrays_web.cpp).
//   - Every call is a crossing from WebAssembly into JavaScript, and a location looked up by name
//     a string copied across: locations are kept by program and name until the program is
//     linked again or deleted (webgl_locations_web.cpp), and vertex array state
//     (webgl_arrays_web.cpp) and uniform values (webgl_uniforms_web.cpp) the context already
//     holds are not set again.
//   - The browser compiles a program at its first draw: each program is drawn once off screen
//     when it is linked (webgl_precompile_web.cpp).
// Everything kept is forgotten when the context is lost or restored (web/context_events.h).
#include "web/webgl_web.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5_webgl.h>

#include <string>

extern "C" {
void emscripten_glShaderSource(GLuint, GLsizei, const GLchar* const*, const GLint*);
void emscripten_glGetIntegerv(GLenum, GLint*);
void emscripten_glViewport(GLint, GLint, GLsizei, GLsizei);
}

namespace platform::webgl {

bool attributeExists(GLuint index) {
  static GLint count = 0;
  if (count == 0) emscripten_glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
  return index < static_cast<GLuint>(count);
}

}  // namespace platform::webgl

namespace {

constexpr const char* esVersion = "#version 300 es\nprecision highp float;\n";

// The source with its #version line (which must be the first line) replaced by esVersion.
std::string esSource(std::string source) {
  const std::size_t start = source.find("#version");
  if (start == std::string::npos) return esVersion + source;
  const std::size_t end = source.find('\n', start);
  return source.replace(start, end == std::string::npos ? std::string::npos : end + 1 - start, esVersion);
}

}  // namespace

extern "C" {

void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
  std::string source;
  for (GLsizei i = 0; i < count; ++i) {
    if (lengths != nullptr && lengths[i] >= 0) {
      source.append(strings[i], static_cast<std::size_t>(lengths[i]));
    } else {
      source.append(strings[i]);
    }
  }
  const std::string es = esSource(std::move(source));
  const GLchar* text = es.c_str();
  emscripten_glShaderSource(shader, 1, &text, nullptr);
}

void glMatrixMode(GLenum) {}
void glLoadIdentity() {}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (emscripten_webgl_get_current_context() != 0) emscripten_glViewport(x, y, width, height);
}

}  // extern "C"
