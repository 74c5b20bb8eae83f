// The precompile: a browser compiles a program for the GPU at its first draw, which
// would fall in the show at the start of the section that first uses it. Each program is drawn
// once when it is linked (at start-up, while the page waits for its click, or when the start-up
// rebuilds the programs after a lost context), into two small framebuffers of the precompile's own,
// one of the canvas's formats and one of the render targets' (a browser builds a program anew
// for each), with the depth test on and then off. One pixel is read back, so that the browser
// has compiled it before the link returns.
#include <emscripten/emscripten.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <array>

#include "web/webgl_web.h"

extern "C" {
void emscripten_glGetIntegerv(GLenum, GLint*);
GLenum emscripten_glGetError();
GLboolean emscripten_glIsEnabled(GLenum);
void emscripten_glEnable(GLenum);
void emscripten_glDisable(GLenum);
void emscripten_glGenFramebuffers(GLsizei, GLuint*);
void emscripten_glBindFramebuffer(GLenum, GLuint);
void emscripten_glFramebufferTexture2D(GLenum, GLenum, GLenum, GLuint, GLint);
void emscripten_glFramebufferRenderbuffer(GLenum, GLenum, GLenum, GLuint);
void emscripten_glGenTextures(GLsizei, GLuint*);
void emscripten_glBindTexture(GLenum, GLuint);
void emscripten_glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
void emscripten_glTexParameteri(GLenum, GLenum, GLint);
void emscripten_glGenRenderbuffers(GLsizei, GLuint*);
void emscripten_glBindRenderbuffer(GLenum, GLuint);
void emscripten_glRenderbufferStorageMultisample(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
void emscripten_glGenBuffers(GLsizei, GLuint*);
void emscripten_glBindBuffer(GLenum, GLuint);
void emscripten_glBufferData(GLenum, GLsizeiptr, const void*, GLenum);
void emscripten_glGenVertexArrays(GLsizei, GLuint*);
void emscripten_glBindVertexArray(GLuint);
void emscripten_glEnableVertexAttribArray(GLuint);
void emscripten_glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
void emscripten_glVertexAttribIPointer(GLuint, GLint, GLenum, GLsizei, const void*);
void emscripten_glGetProgramiv(GLuint, GLenum, GLint*);
void emscripten_glGetActiveAttrib(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*);
GLint emscripten_glGetAttribLocation(GLuint, const GLchar*);
void emscripten_glUseProgram(GLuint);
void emscripten_glViewport(GLint, GLint, GLsizei, GLsizei);
void emscripten_glDrawElements(GLenum, GLsizei, GLenum, const void*);
void emscripten_glReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
}

namespace {

constexpr GLsizei side = 4;  // pixels, each way

// The precompile's own GL objects, made once per context.
struct WarmUpObjects {
  bool made = false;
  unsigned generation = 0;
  // The render targets' formats (read back once drawn), then the canvas's own.
  std::array<GLuint, 2> framebuffers{};
  GLuint vertexArray = 0;  // its element buffer bound, arrays pointed per program
  GLuint vertices = 0;
};

WarmUpObjects objects;

// One triangle covering the viewport when taken as clip coordinates (x, y, 0, 1); any attribute
// reads it, up to four components a vertex.
constexpr std::array<float, 12> triangle = {-1, -1, 0, 1, 3, -1, 0, 1, -1, 3, 0, 1};
constexpr std::array<GLuint, 3> triangleIndices = {0, 1, 2};

GLuint integer(GLenum name) {
  GLint value = 0;
  emscripten_glGetIntegerv(name, &value);
  return static_cast<GLuint>(value);
}

GLuint renderbuffer(GLsizei samples, GLenum format) {
  GLuint made = 0;
  emscripten_glGenRenderbuffers(1, &made);
  emscripten_glBindRenderbuffer(GL_RENDERBUFFER, made);
  emscripten_glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, side, side);
  return made;
}

// A colour texture and a depth renderbuffer, as the render targets have them.
GLuint renderTargetFramebuffer() {
  GLuint color = 0;
  emscripten_glGenTextures(1, &color);
  emscripten_glBindTexture(GL_TEXTURE_2D, color);
  emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, side, side, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  GLuint framebuffer = 0;
  emscripten_glGenFramebuffers(1, &framebuffer);
  emscripten_glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  emscripten_glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  emscripten_glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                       renderbuffer(0, GL_DEPTH_COMPONENT24));
  return framebuffer;
}

// Buffers of the canvas's formats, as its context attributes make them: RGBA or RGB, a packed
// depth and stencil buffer when it has either, four samples (or fewer, as the context allows)
// when it is antialiased.
GLuint canvasFramebuffer() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_get_context_attributes(emscripten_webgl_get_current_context(), &attributes);
  GLsizei samples = 0;
  if (attributes.antialias) samples = std::min<GLsizei>(4, static_cast<GLsizei>(integer(GL_MAX_SAMPLES)));
  GLuint framebuffer = 0;
  emscripten_glGenFramebuffers(1, &framebuffer);
  emscripten_glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  emscripten_glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                       renderbuffer(samples, attributes.alpha ? GL_RGBA8 : GL_RGB8));
  if (attributes.depth || attributes.stencil) {
    emscripten_glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                         renderbuffer(samples, GL_DEPTH24_STENCIL8));
  }
  return framebuffer;
}

// Makes the objects; the texture and renderbuffer bindings are put back, the caller puts back
// the framebuffer, vertex array and array buffer.
void makeObjects() {
  const GLuint boundTexture = integer(GL_TEXTURE_BINDING_2D);
  const GLuint boundRenderbuffer = integer(GL_RENDERBUFFER_BINDING);
  objects.framebuffers = {renderTargetFramebuffer(), canvasFramebuffer()};
  emscripten_glBindTexture(GL_TEXTURE_2D, boundTexture);
  emscripten_glBindRenderbuffer(GL_RENDERBUFFER, boundRenderbuffer);

  emscripten_glGenVertexArrays(1, &objects.vertexArray);
  emscripten_glBindVertexArray(objects.vertexArray);
  GLuint indices = 0;
  emscripten_glGenBuffers(1, &indices);
  emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof triangleIndices, triangleIndices.data(), GL_STATIC_DRAW);
  emscripten_glGenBuffers(1, &objects.vertices);
  emscripten_glBindBuffer(GL_ARRAY_BUFFER, objects.vertices);
  emscripten_glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle.data(), GL_STATIC_DRAW);
  objects.made = true;
}

// Points every active attribute of the program at the triangle, as the kind of value it takes
// (float, int or unsigned), in the precompile's vertex array with its vertex buffer bound.
void pointAttributes(GLuint program) {
  GLint count = 0;
  emscripten_glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
  for (GLint i = 0; i < count; ++i) {
    GLchar name[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    emscripten_glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
    const GLint location = emscripten_glGetAttribLocation(program, name);
    if (location < 0) continue;  // a built-in such as gl_VertexID
    const auto index = static_cast<GLuint>(location);
    emscripten_glEnableVertexAttribArray(index);
    switch (type) {
      case GL_INT: case GL_INT_VEC2: case GL_INT_VEC3: case GL_INT_VEC4:
        emscripten_glVertexAttribIPointer(index, 4, GL_INT, 0, nullptr);
        break;
      case GL_UNSIGNED_INT: case GL_UNSIGNED_INT_VEC2: case GL_UNSIGNED_INT_VEC3: case GL_UNSIGNED_INT_VEC4:
        emscripten_glVertexAttribIPointer(index, 4, GL_UNSIGNED_INT, 0, nullptr);
        break;
      default:
        emscripten_glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
  }
}

}  // namespace

namespace platform::webgl {

void precompile(GLuint program) {
  // An error the program has not read yet stays its own: it is handed back and nothing is drawn.
  if (const GLenum pending = emscripten_glGetError(); pending != GL_NO_ERROR) {
    EM_ASM({ GL.recordError($0); }, pending);
    return;
  }
  const GLuint drawFramebuffer = integer(GL_DRAW_FRAMEBUFFER_BINDING);
  const GLuint readFramebuffer = integer(GL_READ_FRAMEBUFFER_BINDING);
  const GLuint vertexArray = integer(GL_VERTEX_ARRAY_BINDING);
  const GLuint arrayBuffer = integer(GL_ARRAY_BUFFER_BINDING);
  const GLuint currentProgram = integer(GL_CURRENT_PROGRAM);
  const bool depthTest = emscripten_glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
  GLint viewport[4] = {};
  emscripten_glGetIntegerv(GL_VIEWPORT, viewport);

  if (!forContext(objects).made) makeObjects();
  emscripten_glBindVertexArray(objects.vertexArray);
  emscripten_glBindBuffer(GL_ARRAY_BUFFER, objects.vertices);
  emscripten_glViewport(0, 0, side, side);
  emscripten_glUseProgram(program);
  pointAttributes(program);
  for (auto framebuffer = objects.framebuffers.rbegin(); framebuffer != objects.framebuffers.rend(); ++framebuffer) {
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
    for (const bool depth : {true, false}) {
      if (depth) emscripten_glEnable(GL_DEPTH_TEST);
      else emscripten_glDisable(GL_DEPTH_TEST);
      emscripten_glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangleIndices.size()), GL_UNSIGNED_INT, nullptr);
    }
  }
  unsigned char pixel[4];  // from the render targets' framebuffer, bound last: never multisampled
  emscripten_glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);

  if (depthTest) emscripten_glEnable(GL_DEPTH_TEST);
  else emscripten_glDisable(GL_DEPTH_TEST);
  emscripten_glUseProgram(currentProgram);
  emscripten_glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  emscripten_glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
  emscripten_glBindVertexArray(vertexArray);
  emscripten_glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
  emscripten_glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
  // The precompile's own errors (a program the triangle cannot feed, say) are not the program's.
  for (int n = 0; n < 16 && emscripten_glGetError() != GL_NO_ERROR; ++n) {
  }
}

}  // namespace platform::webgl
