#pragma once
// Reads back each presented frame: while a FrameGrabber lives, every buffer swap first copies
// the window's back buffer (width x height, RGB, 8 bits a channel, rows top first).
#include <cstdint>
#include <vector>

class FrameGrabber {
 public:
  FrameGrabber(int width, int height);
  ~FrameGrabber();
  FrameGrabber(const FrameGrabber&) = delete;
  FrameGrabber& operator=(const FrameGrabber&) = delete;

  int width;
  int height;
  std::vector<std::uint8_t> pixels;  // width * height * 3, the last presented frame
  std::uint64_t frames = 0;          // frames presented since construction

 private:
  static void onPresent(void* self);
  std::vector<std::uint8_t> rows_;  // as read, bottom row first
};
