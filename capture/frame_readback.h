#pragma once
// Asynchronous read-back of presented frames through a ring of pixel buffer objects. Observing a
// window's presents (platform::ObservedPresents), every buffer swap first starts reading the
// window's back buffer into the next buffer of the ring: 4 bytes a pixel in B, G, R, A order
// (llvmpipe's own window format, read without conversion), rows bottom first, as GL stores them.
// The frame is copied out later with take(), oldest first, so that the read of frame k overlaps
// the drawing of frame k + 1. At most `depth` frames are pending: take() must be called before a
// swap would overwrite a frame not yet taken; such a swap reads nothing.
#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "window/window.h"

class FrameReadback : public platform::PresentObserver {
 public:
  static constexpr int pixelBytes = 4;

  FrameReadback(int width, int height, int depth);
  ~FrameReadback();
  FrameReadback(const FrameReadback&) = delete;
  FrameReadback& operator=(const FrameReadback&) = delete;

  std::size_t frameBytes() const { return frameBytes_; }
  // Frames read since construction and frames taken; presented - taken are pending.
  std::uint64_t presented() const { return presented_; }
  std::uint64_t taken() const { return taken_; }
  int depth() const { return static_cast<int>(buffers_.size()); }
  bool full() const { return presented_ - taken_ >= buffers_.size(); }

  // Copies the oldest pending frame into `out` (frameBytes() bytes, rows bottom first). False
  // when no frame is pending or the buffer cannot be mapped.
  bool take(std::uint8_t* out);

  void framePresented() override;

 private:
  int width_;
  int height_;
  std::size_t frameBytes_;
  std::vector<GLuint> buffers_;
  std::uint64_t presented_ = 0;
  std::uint64_t taken_ = 0;
};
