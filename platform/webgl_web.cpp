// What WebGL 2 refuses and desktop OpenGL lets pass, in one place: the GL entry points below
// stand in for the browser's own (reached as emscripten_glX) in the page's build, so that the
// drawing code issues exactly the calls it issues on the desktop.
//   - Shaders: the data's shaders are desktop GLSL ("#version 330"); WebGL takes GLSL ES 3.00,
//     which also asks for a default float precision in fragment shaders.
//   - The legacy matrix calls: a core desktop context only flags them as an error; WebGL has
//     none, and calling them stops the program.
//   - Location -1 (an attribute the shader does not use): WebGL refuses it where desktop GL
//     ignores it.
//   - A deleted buffer: desktop GL keeps it alive while a vertex array still points at it, WebGL
//     unbinds it, then refuses every draw with an enabled array that has no buffer. Arrays that
//     pointed at a deleted buffer are disabled: no draw reads them (the next draw that uses an
//     attribute enables and points it anew).
//   - A viewport set before the context exists (the window's first Size message): desktop GL
//     ignores a call without a context.
#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>

#include <string>
#include <vector>

extern "C" {
void emscripten_glShaderSource(GLuint, GLsizei, const GLchar* const*, const GLint*);
void emscripten_glEnableVertexAttribArray(GLuint);
void emscripten_glDisableVertexAttribArray(GLuint);
void emscripten_glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
void emscripten_glDeleteBuffers(GLsizei, const GLuint*);
void emscripten_glGetVertexAttribiv(GLuint, GLenum, GLint*);
void emscripten_glGetIntegerv(GLenum, GLint*);
void emscripten_glViewport(GLint, GLint, GLsizei, GLsizei);
}

namespace {

constexpr const char* esVersion = "#version 300 es\nprecision highp float;\n";

// The source with its #version line (which must be the first line) replaced by esVersion.
std::string esSource(std::string source) {
  const std::size_t start = source.find("#version");
  if (start == std::string::npos) return esVersion + source;
  const std::size_t end = source.find('\n', start);
  return source.replace(start, end == std::string::npos ? std::string::npos : end + 1 - start, esVersion);
}

GLint maxAttributes() {
  static GLint count = 0;
  if (count == 0) emscripten_glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
  return count;
}

bool attributeExists(GLuint index) { return index < static_cast<GLuint>(maxAttributes()); }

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

void glEnableVertexAttribArray(GLuint index) {
  if (attributeExists(index)) emscripten_glEnableVertexAttribArray(index);
}

void glDisableVertexAttribArray(GLuint index) {
  if (attributeExists(index)) emscripten_glDisableVertexAttribArray(index);
}

void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void* offset) {
  if (attributeExists(index)) emscripten_glVertexAttribPointer(index, size, type, normalized, stride, offset);
}

void glDeleteBuffers(GLsizei count, const GLuint* buffers) {
  for (GLuint index = 0; attributeExists(index); ++index) {
    GLint enabled = 0;
    GLint buffer = 0;
    emscripten_glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    emscripten_glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    if (!enabled || buffer == 0) continue;
    for (GLsizei k = 0; k < count; ++k) {
      if (static_cast<GLuint>(buffer) == buffers[k]) emscripten_glDisableVertexAttribArray(index);
    }
  }
  emscripten_glDeleteBuffers(count, buffers);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (emscripten_webgl_get_current_context() != 0) emscripten_glViewport(x, y, width, height);
}

}  // extern "C"
