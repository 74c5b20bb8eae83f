// The vertex array stand-ins: location -1 is skipped, arrays that pointed at a
// deleted buffer are disabled, and a binding, enable or pointer the context already holds is not
// set again. What the context holds is noted from the calls made through here, which are all
// the program's calls that change it; until a call has noted a piece of state it is unknown,
// and the call that would set it goes through.
#include <vector>

#include "web/webgl_web.h"

extern "C" {
void emscripten_glBindBuffer(GLenum, GLuint);
void emscripten_glDeleteBuffers(GLsizei, const GLuint*);
void emscripten_glBindVertexArray(GLuint);
void emscripten_glDeleteVertexArrays(GLsizei, const GLuint*);
void emscripten_glEnableVertexAttribArray(GLuint);
void emscripten_glDisableVertexAttribArray(GLuint);
void emscripten_glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
void emscripten_glGetVertexAttribiv(GLuint, GLenum, GLint*);
}

namespace {

// One attribute's array in the bound vertex array object.
struct AttributeArray {
  bool enabledKnown = false;
  bool enabled = false;
  bool pointerKnown = false;  // the fields below, and the buffer the pointer was taken from
  GLuint buffer = 0;          // 0: none (never pointed, or its buffer was deleted)
  GLint size = 0;
  GLenum type = 0;
  GLboolean normalized = GL_FALSE;
  GLsizei stride = 0;
  const void* offset = nullptr;
};

// What the context holds, as far as the calls through here have set it.
struct ArrayState {
  unsigned generation = 0;
  bool vertexArrayKnown = false;
  GLuint vertexArray = 0;
  bool arrayBufferKnown = false;
  GLuint arrayBuffer = 0;  // GL_ARRAY_BUFFER, context state
  // The bound vertex array object's own state.
  bool elementBufferKnown = false;
  GLuint elementBuffer = 0;  // GL_ELEMENT_ARRAY_BUFFER
  std::vector<AttributeArray> attributes;
};

ArrayState known;

// Forgets the bound vertex array object's state.
void forgetVertexArray() {
  known.elementBufferKnown = false;
  known.attributes.clear();
}

// The state noted for the current context; all unknown after a loss or restore.
ArrayState& state() { return platform::webgl::forContext(known); }

AttributeArray& attribute(ArrayState& s, GLuint index) {
  if (s.attributes.size() <= index) s.attributes.resize(index + 1);
  return s.attributes[index];
}

bool isDeleted(GLuint buffer, GLsizei count, const GLuint* buffers) {
  if (buffer == 0) return false;
  for (GLsizei k = 0; k < count; ++k) {
    if (buffers[k] == buffer) return true;
  }
  return false;
}

}  // namespace

extern "C" {

void glBindBuffer(GLenum target, GLuint buffer) {
  ArrayState& s = state();
  if (target == GL_ARRAY_BUFFER) {
    if (s.arrayBufferKnown && s.arrayBuffer == buffer) return;
    s.arrayBufferKnown = true;
    s.arrayBuffer = buffer;
  } else if (target == GL_ELEMENT_ARRAY_BUFFER) {
    if (s.elementBufferKnown && s.elementBuffer == buffer) return;
    s.elementBufferKnown = true;
    s.elementBuffer = buffer;
  }
  emscripten_glBindBuffer(target, buffer);
}

void glBindVertexArray(GLuint vertexArray) {
  ArrayState& s = state();
  if (s.vertexArrayKnown && s.vertexArray == vertexArray) return;
  forgetVertexArray();
  s.vertexArrayKnown = true;
  s.vertexArray = vertexArray;
  emscripten_glBindVertexArray(vertexArray);
}

void glDeleteVertexArrays(GLsizei count, const GLuint* vertexArrays) {
  ArrayState& s = state();
  if (!s.vertexArrayKnown) {
    forgetVertexArray();
  } else if (isDeleted(s.vertexArray, count, vertexArrays)) {
    forgetVertexArray();  // deleting the bound one binds 0
    s.vertexArray = 0;
  }
  emscripten_glDeleteVertexArrays(count, vertexArrays);
}

void glEnableVertexAttribArray(GLuint index) {
  if (!platform::webgl::attributeExists(index)) return;
  AttributeArray& a = attribute(state(), index);
  if (a.enabledKnown && a.enabled) return;
  a.enabledKnown = true;
  a.enabled = true;
  emscripten_glEnableVertexAttribArray(index);
}

void glDisableVertexAttribArray(GLuint index) {
  if (!platform::webgl::attributeExists(index)) return;
  AttributeArray& a = attribute(state(), index);
  if (a.enabledKnown && !a.enabled) return;
  a.enabledKnown = true;
  a.enabled = false;
  emscripten_glDisableVertexAttribArray(index);
}

void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void* offset) {
  if (!platform::webgl::attributeExists(index)) return;
  ArrayState& s = state();
  AttributeArray& a = attribute(s, index);
  if (s.arrayBufferKnown && a.pointerKnown && a.buffer == s.arrayBuffer && a.buffer != 0 && a.size == size &&
      a.type == type && a.normalized == normalized && a.stride == stride && a.offset == offset) {
    return;
  }
  a.pointerKnown = s.arrayBufferKnown;
  a.buffer = s.arrayBuffer;
  a.size = size;
  a.type = type;
  a.normalized = normalized;
  a.stride = stride;
  a.offset = offset;
  emscripten_glVertexAttribPointer(index, size, type, normalized, stride, offset);
}

// Deleting a buffer unbinds it from GL_ARRAY_BUFFER, the bound vertex array's element buffer and
// every array of it that points at it; an enabled array left without a buffer is disabled.
void glDeleteBuffers(GLsizei count, const GLuint* buffers) {
  ArrayState& s = state();
  for (GLuint index = 0; platform::webgl::attributeExists(index); ++index) {
    AttributeArray& a = attribute(s, index);
    if (!a.enabledKnown || (a.enabled && !a.pointerKnown)) {
      GLint enabled = 0;
      GLint buffer = 0;
      emscripten_glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
      emscripten_glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
      a.enabledKnown = true;
      a.enabled = enabled != 0;
      a.pointerKnown = false;
      if (a.enabled && isDeleted(static_cast<GLuint>(buffer), count, buffers)) {
        emscripten_glDisableVertexAttribArray(index);
        a.enabled = false;
      }
      continue;
    }
    if (!a.pointerKnown || !isDeleted(a.buffer, count, buffers)) continue;
    a.buffer = 0;
    if (a.enabled) {
      emscripten_glDisableVertexAttribArray(index);
      a.enabled = false;
    }
  }
  if (s.arrayBufferKnown && isDeleted(s.arrayBuffer, count, buffers)) s.arrayBuffer = 0;
  if (s.elementBufferKnown && isDeleted(s.elementBuffer, count, buffers)) s.elementBuffer = 0;
  emscripten_glDeleteBuffers(count, buffers);
}

}  // extern "C"
