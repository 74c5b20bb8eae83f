#include "gfx/caption_image.h"

#include <stb_image.h>

#include "gfx/programs.h"

namespace {

// Decodes the picture as 8-bit RGBA (rows top first) and uploads it into a new texture:
// linear filtering, repeat wrapping, one level. Throws before any GL object exists when the
// file cannot be decoded.
GLuint loadCaptionTexture(const char* path) {
  int width = 0;
  int height = 0;
  int channelsInFile = 0;
  constexpr int channels = 4;  // requested: the returned pixels are RGBA whatever the file holds
  stbi_set_flip_vertically_on_load(0);
  stbi_uc* pixels = stbi_load(path, &width, &height, &channelsInFile, channels);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    throw CaptionLoadError(std::string("Cannot decode caption picture \"") + path +
                           "\": " + (reason ? reason : "unknown reason"));
  }

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // The upload describes the returned data (channelsInFile is the file's own count: 3 for
  // an RGB PNG, whose pixels still arrive as RGBA with alpha 255).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  stbi_image_free(pixels);
  return texture;
}

}  // namespace

CaptionImage::CaptionImage(const char* path) : texture(loadCaptionTexture(path)) {}

void CaptionImage::draw() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);

  quad.bindAttributes(textShaderProgram);

  // Fixed-function matrices: identity in a legacy context; a core context rejects the calls
  // (GL_INVALID_OPERATION, never read) and nothing changes.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();

  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawElements(GL_TRIANGLES, quad.indexCount, GL_UNSIGNED_INT, nullptr);

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}
