/*
 * Records the uniforms and draw calls a scene issues while still passing them on to GL. A
 * DrawRecorder swaps GLEW's function pointers for hooks, and the linker's --wrap option routes the
 * two draw functions here. A name lookup labels the upload that follows it, uploads build up a
 * table per program, and a draw takes a copy of its program's table. All hooks report through one
 * shared pointer, so only one recorder can exist at a time.
 */
#include "support/draw_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "gfx/programs.h"
#include "support/gl_context.h"

// Bound to the real GL functions only when the test links with --wrap; otherwise never called.
extern "C" void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                      const void* indices) __attribute__((weak));
extern "C" void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count) __attribute__((weak));

namespace {
// The recorder the hooks report to; while it is null they only forward.
DrawRecorder* active = nullptr;

// glUniform calls carry no program argument and act on the program in use, so GL is asked for it.
GLuint currentProgram() {
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  return static_cast<GLuint>(program);
}

// Copies of GLEW's pointers at namespace scope, because the hooks are plain functions with no
// access to the recorder's saved members.
PFNGLGETUNIFORMLOCATIONPROC realGetUniformLocation;
PFNGLUNIFORMMATRIX4FVPROC realUniformMatrix4fv;
PFNGLUNIFORM4FVPROC realUniform4fv;
PFNGLUNIFORM1FPROC realUniform1f;
PFNGLUNIFORM2FPROC realUniform2f;
PFNGLUNIFORM1IPROC realUniform1i;

GLint GLAPIENTRY hookGetUniformLocation(GLuint program, const GLchar* name) {
  if (active) active->lookedUp(name);
  return realGetUniformLocation(program, name);
}
void GLAPIENTRY hookUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                     const GLfloat* value) {
  // count is in matrices, so two matrices are recorded as 32 floats.
  if (active) active->uploaded(location, transpose, value, 16 * count);
  realUniformMatrix4fv(location, count, transpose, value);
}
void GLAPIENTRY hookUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
  if (active) active->uploaded(location, GL_FALSE, value, 4 * count);
  realUniform4fv(location, count, value);
}
void GLAPIENTRY hookUniform1f(GLint location, GLfloat v0) {
  if (active) active->uploaded(location, GL_FALSE, &v0, 1);
  realUniform1f(location, v0);
}
void GLAPIENTRY hookUniform2f(GLint location, GLfloat v0, GLfloat v1) {
  const float values[2] = {v0, v1};
  if (active) active->uploaded(location, GL_FALSE, values, 2);
  realUniform2f(location, v0, v1);
}
void GLAPIENTRY hookUniform1i(GLint location, GLint v0) {
  // Integers share the float storage: texture unit 3 is recorded as 3.0f.
  const float value = static_cast<float>(v0);
  if (active) active->uploaded(location, GL_FALSE, &value, 1);
  realUniform1i(location, v0);
}

// A missing name or a wrong size adds a non-fatal test failure and gives null, so matrix() and
// vec4() then return a default-constructed value and the test runs on. The pointer refers into the
// map passed in.
const std::vector<float>* findUniform(const UniformValues& uniforms, const std::string& name,
                               std::size_t size) {
  const auto it = uniforms.find(name);
  if (it == uniforms.end()) {
    ADD_FAILURE() << "no uniform \"" << name << "\" uploaded before the draw";
    return nullptr;
  }
  if (it->second.size() != size) {
    ADD_FAILURE() << "uniform \"" << name << "\" has " << it->second.size() << " values, not "
                  << size;
    return nullptr;
  }
  return &it->second;
}
}  // namespace

extern "C" void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                      const void* indices) {
  if (active) active->drew(true, mode, count);
  if (__real_glDrawElements) __real_glDrawElements(mode, count, type, indices);
}

extern "C" void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (active) active->drew(false, mode, count);
  if (__real_glDrawArrays) __real_glDrawArrays(mode, first, count);
}

Mat4 RecordedDraw::matrix(const std::string& name) const {
  Mat4 result;
  if (const auto* values = findUniform(uniforms, name, 16)) {
    // Elements keep the order in which they were passed to GL; the transpose flag is not applied.
    for (int i = 0; i < 16; ++i) result.m[i] = (*values)[i];
  }
  return result;
}

Vec4 RecordedDraw::vec4(const std::string& name) const {
  Vec4 result;
  if (const auto* values = findUniform(uniforms, name, 4)) {
    result = Vec4{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
  }
  return result;
}

DrawRecorder::DrawRecorder()
    : savedGetUniformLocation_(__glewGetUniformLocation),
      savedUniformMatrix4fv_(__glewUniformMatrix4fv),
      savedUniform4fv_(__glewUniform4fv),
      savedUniform1f_(__glewUniform1f),
      savedUniform2f_(__glewUniform2f),
      savedUniform1i_(__glewUniform1i) {
  // A second recorder would save the hooks as if they were the real functions, and each hook would
  // then call itself without end.
  if (active) {
    std::fprintf(stderr, "DrawRecorder: only one recorder may be alive at a time\n");
    std::abort();
  }
  if (!__glewGetUniformLocation || !__glewUniformMatrix4fv) {
    std::fprintf(stderr, "DrawRecorder: GLEW is not initialised; call ensureGlContext() first\n");
    std::abort();
  }
  active = this;
  // The real pointers are filled in before the hooks go live, since a hook calls through them.
  realGetUniformLocation = savedGetUniformLocation_;
  realUniformMatrix4fv = savedUniformMatrix4fv_;
  realUniform4fv = savedUniform4fv_;
  realUniform1f = savedUniform1f_;
  realUniform2f = savedUniform2f_;
  realUniform1i = savedUniform1i_;
  __glewGetUniformLocation = hookGetUniformLocation;
  __glewUniformMatrix4fv = hookUniformMatrix4fv;
  __glewUniform4fv = hookUniform4fv;
  __glewUniform1f = hookUniform1f;
  __glewUniform2f = hookUniform2f;
  __glewUniform1i = hookUniform1i;
}

DrawRecorder::~DrawRecorder() {
  __glewGetUniformLocation = savedGetUniformLocation_;
  __glewUniformMatrix4fv = savedUniformMatrix4fv_;
  __glewUniform4fv = savedUniform4fv_;
  __glewUniform1f = savedUniform1f_;
  __glewUniform2f = savedUniform2f_;
  __glewUniform1i = savedUniform1i_;
  active = nullptr;
}

void DrawRecorder::lookedUp(const GLchar* name) { lastLookup_ = name ? name : ""; }

// Takes the name from the latest lookup, so the code under test must look up a location right
// before each upload. Looking up "materialAmb" and then calling glUniform4fv with count 1 stores
// four floats under that name.
void DrawRecorder::uploaded(GLint location, GLboolean transpose, const float* values, int count) {
  UniformUpload upload;
  upload.program = currentProgram();
  upload.name = lastLookup_;
  upload.location = location;
  upload.transpose = transpose;
  if (values && count > 0) upload.values.assign(values, values + count);
  // A later upload of the same name replaces the value here, while uploads keeps both. This copy
  // must come before upload is moved from.
  state_[upload.program][upload.name] = upload.values;
  uploads.push_back(std::move(upload));
  // Without this, an upload through a cached location would be filed under the previous uniform's
  // name; now it goes under the empty name.
  lastLookup_.clear();
}

void DrawRecorder::drew(bool indexed, GLenum mode, GLsizei count) {
  RecordedDraw draw;
  draw.indexed = indexed;
  draw.mode = mode;
  draw.count = count;
  draw.program = currentProgram();
  // A copy, so later uploads leave this draw unchanged. Values persist between draws as in GL: a
  // second draw with no new uploads lists the same uniforms. Uploads from before the recorder
  // existed are absent.
  draw.uniforms = state_[draw.program];
  draws.push_back(std::move(draw));
}

// Built on the first call, which needs a current GL context, and reused afterwards. Each uniform
// feeds an output, because GL may drop unused ones and report location -1 for them.
GLuint recorderTestProgram() {
  static const GLuint program = [] {
    const char* vertexSource = R"(#version 330 core
in vec4 vPosition;
in vec4 vNormal;
uniform mat4 modelMat;
uniform mat4 normalMat;
uniform mat4 viewMat;
uniform mat4 projMat;
uniform vec4 materialAmb;
uniform vec4 materialDiff;
uniform vec4 materialSpec;
out vec4 shade;
void main() {
  vec3 n = normalize((normalMat * vec4(vNormal.xyz, 0.0)).xyz);
  shade = materialAmb + materialDiff * max(n.z, 0.0) + materialSpec * max(n.y, 0.0);
  gl_Position = projMat * viewMat * modelMat * vPosition;
}
)";
    const char* fragmentSource = R"(#version 330 core
in vec4 shade;
out vec4 colour;
void main() { colour = shade; }
)";
    auto compile = [](GLenum type, const char* source) {
      const GLuint shader = glCreateShader(type);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      GLint ok = GL_FALSE;
      glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
      if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "recorderTestProgram: %s\n", log);
        std::abort();
      }
      return shader;
    };
    const GLuint id = glCreateProgram();
    glAttachShader(id, compile(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(id, compile(GL_FRAGMENT_SHADER, fragmentSource));
    glLinkProgram(id);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      std::fprintf(stderr, "recorderTestProgram: link failed\n");
      std::abort();
    }
    return id;
  }();
  return program;
}

// The context must exist before the program is built and before the recorder reads GLEW's
// pointers. phongProgram and GL's current program stay set to the test program afterwards.
std::vector<RecordedDraw> recordSceneDraws(void (*draw)(double), double t) {
  ensureGlContext();
  phongProgram = recorderTestProgram();
  glUseProgram(phongProgram);
  DrawRecorder recorder;
  draw(t);
  // A member is not moved implicitly on return, hence std::move; the result is built before the
  // recorder's destructor restores GLEW's pointers.
  return std::move(recorder.draws);
}
