#pragma once
// The buffers and attribute arrays of an indexed triangle list with interleaved float vertices,
// as every draw of the program sets them up.
#include <GL/glew.h>

#include <cstddef>
#include <initializer_list>

// One attribute of an interleaved vertex: its name in the shaders, its float count, its offset.
struct VertexAttribute {
  const char* name;    // "vPosition", "vNormal", "vUv"
  GLint size;          // floats
  std::size_t offset;  // bytes into the vertex
};

// Generates a buffer, binds it to `target` and fills it with `bytes` bytes of `data`
// (GL_STATIC_DRAW). It stays bound. Returns its name.
GLuint createStaticBuffer(GLenum target, GLsizeiptr bytes, const void* data);

// Looks up every attribute in `program` (glGetAttribLocation, in order), enables their arrays,
// binds the vertex and index buffers and points each attribute at its field (GL_FLOAT,
// `normalized`, `stride` bytes a vertex). A location of -1 (the attribute is not in the program)
// is passed on to GL, which rejects those calls; at most four attributes.
void bindVertexAttributes(GLuint program, std::initializer_list<VertexAttribute> attributes,
                          GLboolean normalized, GLsizei stride, GLuint vertexBuffer,
                          GLuint indexBuffer);
