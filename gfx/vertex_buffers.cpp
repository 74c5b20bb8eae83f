/*
 * Uploads static buffers and connects interleaved vertex fields to a program's attributes.
 * Locations are looked up by name on each call, so one vertex layout can serve programs that
 * number their attributes differently.
 */
#include "gfx/vertex_buffers.h"

#include <array>
#include <cstdint>
#include <cstdlib>

GLuint createStaticBuffer(GLenum target, GLsizeiptr bytes, const void* data) {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(target, buffer);
  glBufferData(target, bytes, data, GL_STATIC_DRAW);
  return buffer;
}

void bindVertexAttributes(GLuint program, std::initializer_list<VertexAttribute> attributes,
                          GLboolean normalized, GLsizei stride, GLuint vertexBuffer,
                          GLuint indexBuffer) {
  constexpr std::size_t maxAttributes = 4;
  // Stops before the lookup loop could write past the fixed array of locations.
  if (attributes.size() > maxAttributes) std::abort();
  std::array<GLint, maxAttributes> locations{};
  std::size_t n = 0;
  for (const VertexAttribute& attribute : attributes) {
    locations[n++] = glGetAttribLocation(program, attribute.name);
  }
  for (std::size_t k = 0; k < n; ++k) glEnableVertexAttribArray(static_cast<GLuint>(locations[k]));

  // This must precede the pointer calls: glVertexAttribPointer records whichever buffer is bound
  // to GL_ARRAY_BUFFER at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

  n = 0;
  for (const VertexAttribute& attribute : attributes) {
    // The same list order pairs each attribute with its stored location.
    glVertexAttribPointer(static_cast<GLuint>(locations[n++]), attribute.size, GL_FLOAT, normalized,
                          stride, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(attribute.offset)));
  }
}
