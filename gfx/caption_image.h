#pragma once
#include <GL/glew.h>

#include <stdexcept>
#include <string>

#include "gfx/screen_quad.h"

// Thrown when a caption picture cannot be decoded; what() names the file and the reason.
class CaptionLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A full-screen caption picture (RGBA PNG, top row at v = 0) blended over the bound
// framebuffer with textShaderProgram.
class CaptionImage {
 public:
  // Declared before `quad`: the picture is decoded and uploaded first, so a picture that
  // cannot be decoded leaves no GL object behind.
  GLuint texture = 0;
  ScreenQuad quad;

  explicit CaptionImage(const char* path);  // throws CaptionLoadError
  // Blends over the bound framebuffer (no depth test, no depth writes), then restores
  // blending off, depth test on, depth writes on. textShaderProgram must be current.
  void draw();
};
