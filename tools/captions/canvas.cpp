/*
 * Builds a picture by blending layers into premultiplied float pixels, then converts it to 8 bits
 * and encodes it. Masks and bars both end in the same single-pixel blend, which also does the
 * clipping. The shadow is derived from the alpha gathered so far, so it must be added after the
 * shapes it belongs to; anything painted later gets none. Saving leaves the float picture
 * unchanged and opens the output file only once the PNG is complete in memory.
 */
#include "canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "png_repack.h"

namespace {

// One box blur pass along rows (horizontal) or columns, zero outside the mask.
Mask boxPass(const Mask& in, int radius, bool horizontal) {
  Mask out(in.width, in.height);
  const int lines = horizontal ? in.height : in.width;
  const int length = horizontal ? in.width : in.height;
  // The divisor stays the full window size at the borders, so coverage fades there: with radius 2,
  // the first pixel of an all-ones row gets 3/5 = 0.6.
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  for (int line = 0; line < lines; ++line) {
    auto sample = [&](int i) -> double {
      if (i < 0 || i >= length) return 0.0;
      return horizontal ? in.at(i, line) : in.at(line, i);
    };
    // The sum is kept in double because rounding errors of the repeated additions and subtractions
    // would build up along a line. It starts as the window around pixel 0.
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i) sum += sample(i);
    for (int i = 0; i < length; ++i) {
      float& target = horizontal ? out.at(i, line) : out.at(line, i);
      target = static_cast<float>(sum) * norm;
      // Slides the window by one, so the cost does not grow with the radius: with radius 2, going
      // from pixel 0 to 1 adds sample 3 and drops sample -2. The input must stay unmodified, hence
      // the separate output mask.
      sum += sample(i + radius + 1) - sample(i - radius);
    }
  }
  return out;
}

// Clamps before the cast, since converting an out-of-range float is undefined; adding 0.5 rounds
// to nearest, so 0.5 gives 128.
unsigned char toByte(float v) {
  return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// A row pass followed by a column pass averages over a square. Coverage spreads at most radius *
// passes pixels each way, and zero passes return a plain copy.
Mask blurred(const Mask& source, int radius, int passes) {
  Mask result = source;
  for (int i = 0; i < passes; ++i) {
    result = boxPass(result, radius, true);
    result = boxPass(result, radius, false);
  }
  return result;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), premultiplied_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void Canvas::over(int x, int y, Rgb color, float alpha) {
  // Callers may pass positions outside the frame and rely on this test. Alpha must not exceed 1,
  // or keep would turn negative.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f) return;
  float* p = &premultiplied_[(static_cast<size_t>(y) * width_ + x) * 4];
  const float keep = 1.0f - alpha;
  p[0] = color.r * alpha + p[0] * keep;
  p[1] = color.g * alpha + p[1] * keep;
  p[2] = color.b * alpha + p[2] * keep;
  p[3] = alpha + p[3] * keep;
}

void Canvas::paint(const Mask& coverage, int left, int top, Rgb color, float opacity, bool rotateCcw) {
  for (int y = 0; y < coverage.height; ++y) {
    for (int x = 0; x < coverage.width; ++x) {
      const float a = coverage.at(x, y) * opacity;
      if (rotateCcw) {
        // Mask rows become columns and mask columns run upward: with a width of 10, x = 0 lands on
        // row top + 9 and x = 9 on row top. The painted area is coverage.height wide and
        // coverage.width tall.
        over(left + y, top + coverage.width - 1 - x, color, a);
      } else {
        over(left + x, top + y, color, a);
      }
    }
  }
}

void Canvas::bar(int left, int top, int width, int height, Rgb color, float opacityLeft, float opacityRight) {
  for (int x = 0; x < width; ++x) {
    // Width 5 gives t = 0, 0.25, 0.5, 0.75, 1. A single column would divide by zero, so it takes
    // opacityLeft.
    const float t = width > 1 ? static_cast<float>(x) / static_cast<float>(width - 1) : 0.0f;
    const float a = opacityLeft + (opacityRight - opacityLeft) * t;
    for (int y = 0; y < height; ++y) over(left + x, top + y, color, a);
  }
}

Mask Canvas::alpha() const {
  Mask m(width_, height_);
  for (size_t i = 0; i < m.value.size(); ++i) m.value[i] = premultiplied_[i * 4 + 3];
  return m;
}

void Canvas::addShadow(Rgb color, int offsetX, int offsetY) {
  // Both blurs come from this copy of the alpha, so pixels darkened in the loop cannot feed back
  // into the shadow. The rim reaches 4 pixels out, the penumbra 27.
  const Mask shape = alpha();
  const Mask rim = blurred(shape, 2, 2);
  const Mask penumbra = blurred(shape, 9, 3);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const int sx = x - offsetX;
      const int sy = y - offsetY;
      const float wide = (sx >= 0 && sy >= 0 && sx < width_ && sy < height_) ? penumbra.at(sx, sy) : 0.0f;
      // The gains make the blurred edges saturate early: the rim is at its full 0.9 from a
      // coverage of 0.25, the penumbra at its full 0.7 from 0.625. Taking the larger instead of
      // the sum keeps the shadow at 0.9 or less.
      const float shadow = std::max(std::min(rim.at(x, y) * 4.0f, 1.0f) * 0.9f, std::min(wide * 1.6f, 1.0f) * 0.7f);
      if (shadow <= 0.0f) continue;
      // The shadow goes under what is already there: dst = dst + shadow * (1 - dst.a).
      float* p = &premultiplied_[(static_cast<size_t>(y) * width_ + x) * 4];
      // An opaque pixel gets nothing; one with alpha 0.5 under a shadow of 0.9 gains 0.45 and ends
      // at 0.95.
      const float below = shadow * (1.0f - p[3]);
      p[0] += color.r * below;
      p[1] += color.g * below;
      p[2] += color.b * below;
      p[3] += below;
    }
  }
}

std::vector<unsigned char> Canvas::rgba8() const {
  std::vector<unsigned char> out(static_cast<size_t>(width_) * height_ * 4, 0);
  for (size_t i = 0; i < out.size(); i += 4) {
    const float* p = &premultiplied_[i];
    // Testing the rounded byte leaves nearly transparent pixels at zero and also keeps the
    // division below away from a zero alpha.
    const unsigned char a = toByte(p[3]);
    if (a == 0) continue;
    const float inverse = 1.0f / p[3];
    out[i + 0] = toByte(p[0] * inverse);
    out[i + 1] = toByte(p[1] * inverse);
    out[i + 2] = toByte(p[2] * inverse);
    out[i + 3] = a;
  }
  return out;
}

bool Canvas::writePng(const std::string& path, std::string* error) const {
  const std::vector<unsigned char> pixels = rgba8();
  // Fixed settings: identical pixels give identical files. stb chooses each row's filter; zlib
  // deflates the rows (tools/captions/png_repack.h).
  stbi_write_png_compression_level = 9;
  stbi_write_force_png_filter = -1;
  std::vector<unsigned char> png, packed;
  // Captures nothing, so that it converts to the C callback stb expects; the target vector travels
  // in the context pointer.
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<unsigned char*>(data);
    static_cast<std::vector<unsigned char>*>(context)->insert(static_cast<std::vector<unsigned char>*>(context)->end(),
                                                              bytes, bytes + size);
  };
  // Stays empty when stb itself fails, because repackPng is then not called; the message leaves
  // out the colon in that case.
  std::string why;
  if (!stbi_write_png_to_func(append, &png, width_, height_, 4, pixels.data(), width_ * 4) ||
      !repackPng(png, &packed, &why)) {
    *error = "cannot encode " + path + (why.empty() ? "" : ": " + why);
    return false;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
  // A failed open or write leaves the stream in a failed state, so this one test after flushing
  // covers them all.
  if (!out.flush()) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}
