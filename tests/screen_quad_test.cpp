/*
 * Checks the full-screen quad in two ways: by reading back its buffers and vertex arrays, and by
 * drawing a picture through it and comparing the pixels. Both tests share a fixture that makes a
 * GL context and builds a small copy program, which the quad needs to look up its attributes. The
 * second test renders from one RenderTarget into another, so the picture passes through upload,
 * sampling, drawing and read-back, and has to come out byte for byte the same.
 */
#include "gfx/screen_quad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "show/globals.h"
#include "gfx/render_target.h"
#include "support/draw_uniforms.h"
#include "support/gl_context.h"
#include "support/gl_recording.h"
#include "support/test_programs.h"

namespace {

class ScreenQuadTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlContext();
    program = buildTestProgram("copy", copyVertexSource, copyFragmentSource);
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a usable
    // program.
    ASSERT_NE(program, 0u);
    glUseProgram(program);
  }
  GLuint program = 0;
};

GLint attributeValue(GLint location, GLenum query) {
  GLint value = -1;
  glGetVertexAttribiv(static_cast<GLuint>(location), query, &value);
  return value;
}

TEST_F(ScreenQuadTest, UploadsTheCornersAndDrawsSixIndices) {
  ScreenQuad quad;

  GLint size = 0;
  glBindBuffer(GL_ARRAY_BUFFER, quad.vertexBuffer);
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  // 2016 bytes are 36 vertices of 56 bytes, the stride checked further down; only the first four
  // are compared with the corners.
  EXPECT_EQ(size, 2016);
  std::vector<QuadVertex> uploaded(ScreenQuad::vertexSlots);
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, 2016, uploaded.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad.indexBuffer);
  glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  EXPECT_EQ(size, 24);
  std::uint32_t indices[6] = {};
  glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof indices, indices);
  // Two triangles that share the diagonal from corner 1 (top left) to corner 2 (bottom right),
  // both counter-clockwise.
  EXPECT_EQ(std::vector<std::uint32_t>(indices, indices + 6),
            (std::vector<std::uint32_t>{1, 0, 2, 1, 2, 3}));

  // Each row is x, y, u, v. The texture coordinates follow (x + 1) / 2 and (y + 1) / 2, so v = 0
  // lies at the bottom, where GL keeps row 0.
  const float corners[4][4] = {{-1, -1, 0, 0}, {-1, 1, 0, 1}, {1, -1, 1, 0}, {1, 1, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QuadVertex& v = uploaded[static_cast<std::size_t>(i)];
    EXPECT_EQ(v.position.x, corners[i][0]);
    EXPECT_EQ(v.position.y, corners[i][1]);
    EXPECT_EQ(v.position.z, 0.0f);
    EXPECT_EQ(v.position.w, 1.0f);
    EXPECT_EQ(v.uv[0], corners[i][2]);
    EXPECT_EQ(v.uv[1], corners[i][3]);
  }

  GlRecording recording;
  // Started after the quad is built, so the upload calls stay out of the recording.
  recording.start();
  quad.draw(program);
  recording.stop();
  const std::vector<DrawUniforms> draws = drawUniforms(recording);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].mode, static_cast<GLenum>(GL_TRIANGLES));
  EXPECT_EQ(draws[0].count, 6);

  GLint elementBuffer = 0;
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
  EXPECT_EQ(elementBuffer, static_cast<GLint>(quad.indexBuffer));
  // The three arrays stay enabled and pointed at the quad's buffer after the draw.
  struct Attribute {
    const char* name;
    GLint size;
    std::uintptr_t offset;
  };
  // Byte offsets within a vertex: four position floats fill 0 to 15, four normal floats 16 to 31,
  // and the two texture coordinates start at 32.
  const Attribute attributes[] = {{"vPosition", 4, 0}, {"vNormal", 4, 16}, {"vUv", 2, 32}};
  for (const Attribute& a : attributes) {
    SCOPED_TRACE(a.name);
    const GLint location = glGetAttribLocation(program, a.name);
    // An attribute that is not active gives -1, which would turn into a huge index in the queries
    // below.
    ASSERT_GE(location, 0);
    EXPECT_EQ(attributeValue(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
    EXPECT_EQ(attributeValue(location, GL_VERTEX_ATTRIB_ARRAY_SIZE), a.size);
    EXPECT_EQ(attributeValue(location, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
    EXPECT_EQ(attributeValue(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_TRUE);
    EXPECT_EQ(attributeValue(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE), 56);
    EXPECT_EQ(attributeValue(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING),
              static_cast<GLint>(quad.vertexBuffer));
    void* pointer = nullptr;
    glGetVertexAttribPointerv(static_cast<GLuint>(location), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), a.offset);
  }
}

TEST_F(ScreenQuadTest, CopyPassReproducesTheSourceTheRightWayUp) {
  // Odd sizes: a half-texel error in the mapping would show on some rows or columns.
  screenWidth = 37;
  screenHeight = 23;
  RenderTarget source;
  RenderTarget destination;
  std::string error;
  ASSERT_TRUE(source.create(screenWidth, screenHeight, &error)) << error;
  ASSERT_TRUE(destination.create(screenWidth, screenHeight, &error)) << error;
  ScreenQuad quad;

  // Row 0 is the bottom row in GL; no symmetry, so a flip or a shift changes the picture.
  std::vector<unsigned char> picture(37 * 23 * 3);
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 37; ++x) {
      unsigned char* p = &picture[static_cast<std::size_t>((y * 37 + x) * 3)];
      // Red reaches 36 * 7 = 252 and green 22 * 11 = 242, so neither wraps. Blue does: 36 * 22 +
      // 13 = 805 is stored as 37.
      p[0] = static_cast<unsigned char>(x * 7);
      p[1] = static_cast<unsigned char>(y * 11);
      p[2] = static_cast<unsigned char>(x * y + 13);
    }
  }
  // A row is 37 * 3 = 111 bytes. With the default alignment of 4, GL would step 112 bytes per row
  // and skew the picture; the pack alignment below is set for the same reason.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Bound again because creating the destination left that target's texture bound.
  glBindTexture(GL_TEXTURE_2D, source.colorTexture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 37, 23, GL_RGB, GL_UNSIGNED_BYTE, picture.data());

  // The pass as the frame runs it: depth test on with GL_LESS against a cleared buffer.
  glBindFramebuffer(GL_FRAMEBUFFER, destination.framebuffer);
  glViewport(0, 0, screenWidth, screenHeight);
  // This grey is stored as 127 or 128, and no red value in the picture is either (126 and 133 are
  // the nearest), so a pixel the quad misses always fails the comparison.
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glUseProgram(program);
  const GLint sampler = glGetUniformLocation(program, "renderedTexture");
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source.colorTexture);
  // The sampler takes the number of the texture unit, not the texture's handle, and the value goes
  // to the program in use.
  glUniform1i(sampler, 0);
  quad.draw(program);

  std::vector<unsigned char> copied(picture.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 37, 23, GL_RGB, GL_UNSIGNED_BYTE, copied.data());
  EXPECT_TRUE(copied == picture) << "the copy differs from the source";
  // The first three bytes are column 0 of the bottom row, expected to be 0, 0, 13; a separate
  // check tells whether that corner is wrong too.
  EXPECT_EQ(std::memcmp(copied.data(), picture.data(), 3), 0) << "bottom-left pixel";
}

}  // namespace
