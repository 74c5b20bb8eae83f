/*
 * Runs a real GL driver against RenderTarget::create, once with a size it accepts and twice over
 * with sizes it refuses. The accepted case reads its results back through small query helpers that
 * work on whatever object is currently bound, so it depends on create leaving its framebuffer,
 * texture and renderbuffer bound. The refused cases compare the exact error text and check that
 * every handle is still 0.
 */
#include "gfx/render_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/gl_context.h"

namespace {

class RenderTargetTest : public testing::Test {
 protected:
  void SetUp() override { ensureGlContext(); }
};

// Starts at -1 because a failed GL query leaves its output alone; no expected value here is -1, so
// such a failure shows as a mismatch. The other query helpers do the same.
GLint textureLevelValue(GLenum query) {
  GLint value = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, query, &value);
  return value;
}

GLint textureValue(GLenum query) {
  GLint value = -1;
  glGetTexParameteriv(GL_TEXTURE_2D, query, &value);
  return value;
}

GLint renderbufferValue(GLenum query) {
  GLint value = -1;
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, query, &value);
  return value;
}

GLint attachmentValue(GLenum attachment, GLenum query) {
  GLint value = -1;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, query, &value);
  return value;
}

GLint boundValue(GLenum query) {
  GLint value = -1;
  glGetIntegerv(query, &value);
  return value;
}

TEST_F(RenderTargetTest, CreatesColourTextureAndDepthBufferAtTheScreenSize) {
  RenderTarget target;
  // A marker text, so that a create that succeeds but still writes to the error string is caught.
  std::string error = "untouched";
  ASSERT_TRUE(target.create(37, 23, &error)) << error;
  EXPECT_EQ(error, "untouched");

  // Left bound on return: the new framebuffer, texture and renderbuffer.
  EXPECT_EQ(boundValue(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(target.framebuffer));
  EXPECT_EQ(boundValue(GL_TEXTURE_BINDING_2D), static_cast<GLint>(target.colorTexture));
  EXPECT_EQ(boundValue(GL_RENDERBUFFER_BINDING), static_cast<GLint>(target.depthBuffer));
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

  struct Expected {
    const char* what;
    GLint value;
    GLint expected;
  };
  // The queries run while this array is filled, so the bindings checked above must still be in
  // place. Zero alpha bits means a colour format without alpha, and GL_NONE as the stencil type
  // means nothing is attached there.
  const Expected values[] = {
      {"texture width", textureLevelValue(GL_TEXTURE_WIDTH), 37},
      {"texture height", textureLevelValue(GL_TEXTURE_HEIGHT), 23},
      {"texture red bits", textureLevelValue(GL_TEXTURE_RED_SIZE), 8},
      {"texture alpha bits", textureLevelValue(GL_TEXTURE_ALPHA_SIZE), 0},
      {"min filter", textureValue(GL_TEXTURE_MIN_FILTER), GL_NEAREST},
      {"mag filter", textureValue(GL_TEXTURE_MAG_FILTER), GL_NEAREST},
      {"depth width", renderbufferValue(GL_RENDERBUFFER_WIDTH), 37},
      {"depth height", renderbufferValue(GL_RENDERBUFFER_HEIGHT), 23},
      {"depth format", renderbufferValue(GL_RENDERBUFFER_INTERNAL_FORMAT), GL_DEPTH_COMPONENT24},
      {"colour attachment", attachmentValue(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
       static_cast<GLint>(target.colorTexture)},
      {"depth attachment", attachmentValue(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
       static_cast<GLint>(target.depthBuffer)},
      {"no stencil", attachmentValue(GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE),
       GL_NONE},
  };
  for (const Expected& v : values) EXPECT_EQ(v.value, v.expected) << v.what;
}

TEST_F(RenderTargetTest, ASizeTheDriverCannotHoldIsRefusedWithAClearMessage) {
  GLint maxTexture = 0;
  GLint maxRenderbuffer = 0;
  GLint maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  // A target needs a texture, a renderbuffer and a viewport of its size, so the smallest of the
  // four limits decides. With a limit of 16384, the first case asks for 16385x1080 and expects
  // both numbers in its message.
  const GLint limit = std::min({maxTexture, maxRenderbuffer, maxViewport[0], maxViewport[1]});
  const std::string over = std::to_string(limit + 1);
  const std::string limitText = std::to_string(limit);

  struct Case {
    std::int32_t width;
    std::int32_t height;
    std::string message;
  };
  const Case cases[] = {
      {limit + 1, 1080, "Render target " + over + "x1080 exceeds the GL limit of " + limitText + " pixels"},
      {1920, limit + 1, "Render target 1920x" + over + " exceeds the GL limit of " + limitText + " pixels"},
      {20000, 20000, "Render target 20000x20000 exceeds the GL limit of " + limitText + " pixels"},
      {0, 720, "Render target 0x720 has no pixels"},
      {1280, -3, "Render target 1280x-3 has no pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh target for each case, so a handle other than 0 can only come from this call.
    RenderTarget target;
    std::string error;
    EXPECT_FALSE(target.create(c.width, c.height, &error));
    EXPECT_EQ(error, c.message);
    // Refused before any GL object is made.
    EXPECT_EQ(target.colorTexture, 0u);
    EXPECT_EQ(target.framebuffer, 0u);
    EXPECT_EQ(target.depthBuffer, 0u);
  }
  // GL keeps an error flag until it is read, so one check after the loop covers all the refused
  // calls.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
