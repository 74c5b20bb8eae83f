/*
 * Two running counts drive the ring: a swap reads into buffer presented_ % size, take() maps
 * buffer taken_ % size, and their difference is the number of frames pending. Construction, swaps,
 * take() and destruction all make GL calls, so each needs the context that owns the buffers to be
 * current.
 */
#include "capture/frame_readback.h"

#include <cstring>

FrameReadback::FrameReadback(int width, int height, int depth)
    : width_(width),
      height_(height),
      frameBytes_(static_cast<std::size_t>(width) * height * pixelBytes),
      buffers_(static_cast<std::size_t>(depth > 0 ? depth : 1)) {
  glGenBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
  for (GLuint buffer : buffers_) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(frameBytes_), nullptr, GL_STREAM_READ);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

FrameReadback::~FrameReadback() { glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data()); }

void FrameReadback::framePresented() {
  if (full()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[presented_ % buffers_.size()]);
  // With a pack buffer bound, the null pointer is offset 0 in that buffer, not an address in
  // memory.
  glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  ++presented_;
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
  // Counted even when mapping or unmapping failed: that frame is given up and its slot is free for
  // a later swap.
  ++taken_;
  return ok;
}
