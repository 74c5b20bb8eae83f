// The uniform stand-ins: a uniform set to the value, bit for bit, that the
// program already holds there is not set again, and location -1 (a name the program does not
// have, which GL ignores) is not sent. What a program holds is noted from the calls made
// through here while it is the current program; linking it (which resets its uniforms) or
// deleting it forgets its values. A program is known to be current only after glUseProgram of a
// program that linked; otherwise every value is sent.
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "web/webgl_web.h"

extern "C" {
void emscripten_glUseProgram(GLuint);
void emscripten_glUniformMatrix4fv(GLint, GLsizei, GLboolean, const GLfloat*);
void emscripten_glUniform4fv(GLint, GLsizei, const GLfloat*);
void emscripten_glUniform2f(GLint, GLfloat, GLfloat);
void emscripten_glUniform1f(GLint, GLfloat);
void emscripten_glUniform1i(GLint, GLint);
}

namespace {

// A uniform's value as last set: which call, and its arguments' bits.
struct UniformValue {
  int call = 0;  // 0: none noted
  std::array<std::uint32_t, 17> bits{};
};

struct UniformState {
  unsigned generation = 0;
  std::unordered_set<GLuint> linked;                                   // programs whose last link succeeded
  std::unordered_map<GLuint, std::vector<UniformValue>> values;        // by program, by location
  GLuint current = 0;
  bool currentKnown = false;
};

UniformState known;

// Locations past this are sent without noting them.
constexpr GLint maxNotedLocation = 1024;

UniformState& state() { return platform::webgl::forContext(known); }

enum Call { Matrix4 = 1, Vector4, Vector2, Float, Int };

// True when the current program already holds this value at the location; otherwise notes it.
// `words` holds the value's 32-bit words (at most 17).
bool alreadyHeld(GLint location, int call, const void* words, std::size_t count) {
  UniformState& s = state();
  if (!s.currentKnown || s.current == 0 || location >= maxNotedLocation) return false;
  std::vector<UniformValue>& values = s.values[s.current];
  if (values.size() <= static_cast<std::size_t>(location)) values.resize(static_cast<std::size_t>(location) + 1);
  UniformValue& held = values[static_cast<std::size_t>(location)];
  UniformValue value;
  value.call = call;
  std::memcpy(value.bits.data(), words, count * sizeof(std::uint32_t));
  if (held.call == value.call && held.bits == value.bits) return true;
  held = value;
  return false;
}

// A call that sets several array elements at once: the current program's values are forgotten.
void forgetCurrent() {
  UniformState& s = state();
  if (s.currentKnown) s.values.erase(s.current);
}

}  // namespace

namespace platform::webgl {

void programLinked(GLuint program, bool succeeded) {
  UniformState& s = state();
  s.values.erase(program);
  if (succeeded) {
    s.linked.insert(program);
  } else {
    s.linked.erase(program);
  }
}

void programDeleted(GLuint program) {
  UniformState& s = state();
  s.values.erase(program);
  s.linked.erase(program);
}

}  // namespace platform::webgl

extern "C" {

void glUseProgram(GLuint program) {
  UniformState& s = state();
  s.current = program;
  s.currentKnown = program == 0 || s.linked.count(program) != 0;
  emscripten_glUseProgram(program);
}

void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
  if (location < 0) return;
  if (count == 1) {
    std::array<std::uint32_t, 17> words{};
    std::memcpy(words.data(), value, 16 * sizeof(GLfloat));
    words[16] = transpose;
    if (alreadyHeld(location, Matrix4, words.data(), words.size())) return;
  } else {
    forgetCurrent();
  }
  emscripten_glUniformMatrix4fv(location, count, transpose, value);
}

void glUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
  if (location < 0) return;
  if (count != 1) forgetCurrent();
  if (count == 1 && alreadyHeld(location, Vector4, value, 4)) return;
  emscripten_glUniform4fv(location, count, value);
}

void glUniform2f(GLint location, GLfloat x, GLfloat y) {
  if (location < 0) return;
  const GLfloat words[2] = {x, y};
  if (alreadyHeld(location, Vector2, words, 2)) return;
  emscripten_glUniform2f(location, x, y);
}

void glUniform1f(GLint location, GLfloat x) {
  if (location < 0) return;
  if (alreadyHeld(location, Float, &x, 1)) return;
  emscripten_glUniform1f(location, x);
}

void glUniform1i(GLint location, GLint x) {
  if (location < 0) return;
  if (alreadyHeld(location, Int, &x, 1)) return;
  emscripten_glUniform1i(location, x);
}

}  // extern "C"
