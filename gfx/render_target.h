#pragma once
#include <GL/glew.h>

#include <string>

// Offscreen framebuffer: RGB8 colour texture (GL_NEAREST, no mipmaps) and a 24-bit depth
// renderbuffer, of the screen size (screenWidth x screenHeight) at the moment of creation.
struct RenderTarget {
  GLuint colorTexture = 0;
  GLuint framebuffer = 0;
  GLuint depthBuffer = 0;

  // Creates the three objects, width x height pixels. A size beyond the driver's limits (no object is created), a
  // width or height below 1 (likewise), or a framebuffer the driver reports incomplete
  // returns false with a message naming the size and the limit or the status.
  bool create(GLint width, GLint height, std::string* error);
};
