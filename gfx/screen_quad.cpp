#include "gfx/screen_quad.h"

#include <cstddef>
#include <cstdint>

namespace {

// Byte offsets of the fields of QuadVertex, handed to glVertexAttribPointer.
const void* byteOffset(std::uintptr_t offset) { return reinterpret_cast<const void*>(offset); }

}  // namespace

ScreenQuad::ScreenQuad() {
  // Corners in clip space, texture coordinate (0, 0) at the lower left.
  vertexData[0].position = Vec4{-1.0f, -1.0f, 0.0f, 1.0f};
  vertexData[0].uv[0] = 0.0f;
  vertexData[0].uv[1] = 0.0f;
  vertexData[1].position = Vec4{-1.0f, 1.0f, 0.0f, 1.0f};
  vertexData[1].uv[0] = 0.0f;
  vertexData[1].uv[1] = 1.0f;
  vertexData[2].position = Vec4{1.0f, -1.0f, 0.0f, 1.0f};
  vertexData[2].uv[0] = 1.0f;
  vertexData[2].uv[1] = 0.0f;
  vertexData[3].position = Vec4{1.0f, 1.0f, 0.0f, 1.0f};
  vertexData[3].uv[0] = 1.0f;
  vertexData[3].uv[1] = 1.0f;
  const std::uint32_t corners[6] = {1, 0, 2, 1, 2, 3};
  for (int i = 0; i < 6; ++i) indexData[i] = corners[i];

  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof vertexData, vertexData, GL_STATIC_DRAW);

  glGenBuffers(1, &indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexCount * sizeof(std::uint32_t), indexData,
               GL_STATIC_DRAW);
}

void ScreenQuad::bindAttributes(GLuint program) const {
  const GLint position = glGetAttribLocation(program, "vPosition");
  const GLint normal = glGetAttribLocation(program, "vNormal");
  const GLint uv = glGetAttribLocation(program, "vUv");
  // A location of -1 (attribute not in the program) is passed on; GL rejects those calls.
  glEnableVertexAttribArray(static_cast<GLuint>(position));
  glEnableVertexAttribArray(static_cast<GLuint>(normal));
  glEnableVertexAttribArray(static_cast<GLuint>(uv));

  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

  constexpr GLsizei stride = sizeof(QuadVertex);
  glVertexAttribPointer(static_cast<GLuint>(position), 4, GL_FLOAT, GL_TRUE, stride,
                        byteOffset(offsetof(QuadVertex, position)));
  glVertexAttribPointer(static_cast<GLuint>(normal), 4, GL_FLOAT, GL_TRUE, stride,
                        byteOffset(offsetof(QuadVertex, normal)));
  glVertexAttribPointer(static_cast<GLuint>(uv), 2, GL_FLOAT, GL_TRUE, stride,
                        byteOffset(offsetof(QuadVertex, uv)));
}

void ScreenQuad::draw(GLuint program) {
  bindAttributes(program);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}
