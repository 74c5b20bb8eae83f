/*
 * Sets up an offscreen colour and depth target in two stages. The size is checked against the
 * driver's limits before any GL object is generated, so a rejected size leaves the handles as they
 * were. After that, storage is allocated and attached, and the framebuffer's completeness decides
 * the result. The calls need a current GL context, and the new texture, framebuffer and
 * renderbuffer stay bound afterwards, so later drawing goes to this target until another
 * framebuffer is bound.
 */
#include "gfx/render_target.h"

#include <algorithm>
#include <cstdio>


namespace {

std::string sizeText(GLint width, GLint height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// The largest width and height (pixels) that a colour texture, a depth renderbuffer and the
// viewport all accept.
void sizeLimits(GLint* maxWidth, GLint* maxHeight) {
  // The zeros matter if a query fails and writes nothing: the limit is then 0 and create rejects
  // every size.
  GLint maxTexture = 0;
  GLint maxRenderbuffer = 0;
  GLint maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  // For example, texture 16384, renderbuffer 8192 and viewport 16384 x 4096 give 8192 x 4096.
  const GLint common = std::min(maxTexture, maxRenderbuffer);
  *maxWidth = std::min(common, maxViewport[0]);
  *maxHeight = std::min(common, maxViewport[1]);
}

}  // namespace

bool RenderTarget::create(GLint width, GLint height, std::string* error) {
  if (width < 1 || height < 1) {
    if (error) *error = "Render target " + sizeText(width, height) + " has no pixels";
    return false;
  }
  GLint maxWidth = 0;
  GLint maxHeight = 0;
  sizeLimits(&maxWidth, &maxHeight);
  if (width > maxWidth || height > maxHeight) {
    // When both sides are too large the message gives the width's limit: 9000x5000 against 8192 x
    // 4096 names 8192.
    const GLint limit = width > maxWidth ? maxWidth : maxHeight;
    if (error) {
      *error = "Render target " + sizeText(width, height) + " exceeds the GL limit of " +
               std::to_string(limit) + " pixels";
    }
    return false;
  }

  glGenTextures(1, &colorTexture);
  glBindTexture(GL_TEXTURE_2D, colorTexture);
  // A null pointer reserves storage without uploading, so the pixels are undefined until the first
  // clear or draw.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);

  glGenRenderbuffers(1, &depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);

  // Within the limits a driver may still refuse the storage (memory); that leaves the
  // framebuffer incomplete, and drawing into it would silently have no effect.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) {
      char code[16];
      std::snprintf(code, sizeof code, "0x%04X", status);
      *error = "Render target " + sizeText(width, height) +
               " could not be created: the framebuffer is incomplete (status " + code + ")";
    }
    return false;
  }
  return true;
}
