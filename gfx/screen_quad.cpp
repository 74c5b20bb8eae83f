/*
 * Keeps one rectangle in GPU buffers for drawing over the whole viewport. The constructor fills
 * the arrays and uploads them once, so it needs a current GL context, and later changes to the
 * arrays do not reach the buffers. Each draw binds the buffers and attributes again, so it does
 * not depend on what an earlier draw left bound.
 */
#include "gfx/screen_quad.h"

#include <cstddef>
#include <cstdint>

#include "gfx/vertex_buffers.h"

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
  // Both triangles run counter-clockwise, GL's default front face, and share the diagonal from
  // corner 1 to corner 2.
  const std::uint32_t corners[6] = {1, 0, 2, 1, 2, 3};
  for (int i = 0; i < 6; ++i) indexData[i] = corners[i];

  vertexBuffer = createStaticBuffer(GL_ARRAY_BUFFER, sizeof vertexData, vertexData);
  indexBuffer = createStaticBuffer(GL_ELEMENT_ARRAY_BUFFER,
                                   static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indexData);
}

void ScreenQuad::bindAttributes(GLuint program) const {
  bindVertexAttributes(program,
                       {{"vPosition", 4, offsetof(QuadVertex, position)},
                        {"vNormal", 4, offsetof(QuadVertex, normal)},
                        {"vUv", 2, offsetof(QuadVertex, uv)}},
                       GL_TRUE, sizeof(QuadVertex), vertexBuffer, indexBuffer);
}

void ScreenQuad::draw(GLuint program) {
  bindAttributes(program);
  // With an element buffer bound, the null pointer means byte offset 0 in it, so bindAttributes
  // must come first.
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}
