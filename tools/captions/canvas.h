#pragma once
// A full-frame picture under construction: premultiplied linear RGBA in floats, composited
// layer by layer and finally written as a non-premultiplied 8-bit RGBA PNG.
#include <string>
#include <vector>

struct Rgb {
  float r = 1, g = 1, b = 1;
};

// Single-channel coverage in [0, 1], row 0 at the top.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<float> value;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), value(static_cast<size_t>(w) * h, 0.0f) {}
  float& at(int x, int y) { return value[static_cast<size_t>(y) * width + x]; }
  float at(int x, int y) const { return value[static_cast<size_t>(y) * width + x]; }
};

// Box blur of the given radius (pixels), repeated `passes` times in each direction; three
// passes approximate a Gaussian. Outside the mask counts as 0.
Mask blurred(const Mask& source, int radius, int passes);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Lays `coverage` in colour `color` and opacity `opacity` over the picture, its top-left
  // corner at (left, top); parts outside the frame are dropped. `rotateCcw` turns the mask a
  // quarter turn counter-clockwise first (text then reads bottom to top).
  void paint(const Mask& coverage, int left, int top, Rgb color, float opacity = 1.0f,
             bool rotateCcw = false);
  // An axis-aligned bar whose opacity runs linearly from `opacityLeft` to `opacityRight`.
  void bar(int left, int top, int width, int height, Rgb color, float opacityLeft, float opacityRight);

  Mask alpha() const;
  // Puts a soft shadow under everything painted so far: a dark rim hugging the shapes and a
  // wide, offset penumbra, so light shapes stay readable over light and dark backgrounds.
  void addShadow(Rgb color, int offsetX, int offsetY);

  // Non-premultiplied 8-bit RGBA, rows top first; fully transparent pixels are (0, 0, 0, 0).
  std::vector<unsigned char> rgba8() const;
  // Writes the PNG. False with a message naming the path on failure.
  bool writePng(const std::string& path, std::string* error) const;

 private:
  int width_;
  int height_;
  std::vector<float> premultiplied_;  // r, g, b, a per pixel

  void over(int x, int y, Rgb color, float alpha);
};
