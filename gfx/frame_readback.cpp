/*
 * Starts a pixel read at every buffer swap and hands the finished frames out later, in order. The
 * present hook fills ring slot presented_ % size and take() empties slot taken_ % size; both
 * counts only grow, and their difference says how many slots are in use. With depth 2, frames 0, 1
 * and 2 go to slots 0, 1 and 0, so frame 2 needs frame 0 taken first.
 */
#include "gfx/frame_readback.h"

#include <cstring>

#include "platform/window.h"

int pixelBytes(PixelLayout layout) { return layout == PixelLayout::Rgb ? 3 : 4; }

FrameReadback::FrameReadback(int width, int height, PixelLayout layout, int depth)
    : width_(width),
      height_(height),
      format_(layout == PixelLayout::Bgra ? GL_BGRA : layout == PixelLayout::Rgba ? GL_RGBA : GL_RGB),
      frameBytes_(static_cast<std::size_t>(width) * height * pixelBytes(layout)),
      buffers_(static_cast<std::size_t>(depth > 0 ? depth : 1)) {
  glGenBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
  for (GLuint buffer : buffers_) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(frameBytes_), nullptr, GL_STREAM_READ);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  platform::setPresentHook(onPresent, this);
}

FrameReadback::~FrameReadback() {
  // The hook is cleared first, so that no swap can reach buffers already deleted.
  platform::setPresentHook(nullptr, nullptr);
  glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
}

void FrameReadback::onPresent(void* context) {
  auto* self = static_cast<FrameReadback*>(context);
  if (self->presented_ - self->taken_ >= self->buffers_.size()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows are packed without padding, as frameBytes_ assumes: at GL's default alignment of 4, an
  // RGB row of 5 pixels would take 16 bytes instead of 15.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, self->buffers_[self->presented_ % self->buffers_.size()]);
  glReadPixels(0, 0, self->width_, self->height_, self->format_, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  ++self->presented_;
}

bool FrameReadback::take(std::uint8_t* out) {
  if (taken_ == presented_) return false;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[taken_ % buffers_.size()]);
  const void* pixels = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(frameBytes_), GL_MAP_READ_BIT);
  bool ok = pixels != nullptr;
  if (ok) {
    std::memcpy(out, pixels, frameBytes_);
    ok = glUnmapBuffer(GL_PIXEL_PACK_BUFFER) == GL_TRUE;
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  ++taken_;
  return ok;
}
