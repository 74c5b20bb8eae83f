/*
 * Reads the back buffer into a scratch array, bottom row first as GL delivers it, then copies the
 * rows in reverse order.
 */
#include "support/frame_grab.h"

#include <GL/glew.h>

#include <cstring>

FrameGrabber::FrameGrabber(int w, int h)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3), rows_(pixels.size()) {}

void FrameGrabber::framePresented() {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Without this, the default alignment of 4 would pad 15-byte rows (width 5) to 16 and break the
  // rowBytes arithmetic.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows_.data());
  for (int y = 0; y < height; ++y) {
    std::memcpy(&pixels[y * rowBytes], &rows_[(height - 1 - y) * rowBytes], rowBytes);
  }
  ++frames;
}
