#pragma once
#include <GL/glew.h>

#include <cstdint>

#include "math/vec.h"

struct QuadVertex {
  Vec4 position;             // offset 0: clip-space corner, z = 0, w = 1
  Vec4 normal;               // offset 16: not set
  float uv[2] = {0, 0};      // offset 32
  unsigned char padding[16] = {};  // offset 40
};
static_assert(sizeof(QuadVertex) == 56, "QuadVertex is 56 bytes");

// The full-screen rectangle of every post-processing pass: corners (-1,-1) (-1,1) (1,-1) (1,1)
// with texture coordinates (0,0) (0,1) (1,0) (1,1), indices 1,0,2, 1,2,3.
class ScreenQuad {
 public:
  static constexpr int vertexSlots = 36;  // 36 * 56 = 2016 bytes uploaded
  QuadVertex vertexData[vertexSlots] = {};
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  std::uint32_t indexData[6] = {};
  int indexCount = 6;

  ScreenQuad();
  // The caller made `program` current and set its uniforms; the program only supplies the
  // attribute locations of "vPosition", "vNormal" and "vUv".
  void draw(GLuint program);
  // Binds the quad's buffers and points the three attributes of `program` at them.
  void bindAttributes(GLuint program) const;
};
