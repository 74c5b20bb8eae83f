/*
 * Reads the back buffer from the present hook and turns the picture over into pixels. The hook
 * keeps a plain pointer to the object until the destructor clears it.
 */
#include "gfx/frame_grab.h"

#include <GL/glew.h>

#include <cstring>

#include "platform/window.h"

FrameGrabber::FrameGrabber(int w, int h)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3), rows_(pixels.size()) {
  platform::setPresentHook(onPresent, this);
}

FrameGrabber::~FrameGrabber() { platform::setPresentHook(nullptr, nullptr); }

void FrameGrabber::onPresent(void* context) {
  auto* self = static_cast<FrameGrabber*>(context);
  const std::size_t rowBytes = static_cast<std::size_t>(self->width) * 3;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, self->width, self->height, GL_RGB, GL_UNSIGNED_BYTE, self->rows_.data());
  for (int y = 0; y < self->height; ++y) {
    // GL gives the bottom row first: with height 4, row 0 is copied from row 3.
    std::memcpy(&self->pixels[y * rowBytes], &self->rows_[(self->height - 1 - y) * rowBytes], rowBytes);
  }
  ++self->frames;
}
