#pragma once
// Reads back each presented frame: observing a window's presents (platform::ObservedPresents),
// every buffer swap first copies the window's back buffer (width x height, RGB, 8 bits a
// channel, rows top first).
#include <cstdint>
#include <vector>

#include "window/window.h"

class FrameGrabber : public platform::PresentObserver {
 public:
  FrameGrabber(int width, int height);

  int width;
  int height;
  std::vector<std::uint8_t> pixels;  // width * height * 3, the last presented frame
  std::uint64_t frames = 0;          // frames presented since construction

  void framePresented() override;

 private:
  std::vector<std::uint8_t> rows_;  // as read, bottom row first
};
