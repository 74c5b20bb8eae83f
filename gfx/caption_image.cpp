#include "gfx/caption_image.h"

#include <stb_image.h>

#include "gfx/programs.h"

namespace {

// Uploads the picture into a new texture: linear filtering, repeat wrapping, one level. Throws
// before any GL object exists when the picture could not be decoded.
GLuint uploadCaptionTexture(const CaptionPixels& picture) {
  if (!picture.pixels) throw CaptionLoadError(picture.error);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // The upload describes the returned data, which is RGBA whatever the file holds (an RGB PNG
  // arrives with alpha 255).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, picture.pixels.get());
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace

void CaptionPixels::Free::operator()(unsigned char* pixels) const { stbi_image_free(pixels); }

CaptionPixels decodeCaptionPicture(const char* path) {
  CaptionPixels picture;
  int channelsInFile = 0;
  constexpr int channels = 4;  // requested: the returned pixels are RGBA whatever the file holds
  stbi_set_flip_vertically_on_load_thread(0);
  picture.pixels.reset(stbi_load(path, &picture.width, &picture.height, &channelsInFile, channels));
  if (!picture.pixels) {
    const char* reason = stbi_failure_reason();  // per thread
    picture.error = std::string("Cannot decode caption picture \"") + path + "\": " +
                    (reason ? reason : "unknown reason");
  }
  return picture;
}

CaptionImage::CaptionImage(const char* path) : CaptionImage(decodeCaptionPicture(path)) {}

CaptionImage::CaptionImage(CaptionPixels picture) : texture(uploadCaptionTexture(picture)) {}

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
