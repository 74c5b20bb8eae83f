#pragma once
// A TrueType face read from a file, and text set in it as an anti-aliased coverage mask.
#include <stb_truetype.h>

#include <string>
#include <vector>

#include "canvas.h"

class Font {
 public:
  // Reads and parses the file. False with a message naming the file on failure.
  bool load(const std::string& path, std::string* error);

  static constexpr int padding = 2;  // blank pixels round a rendered line, for the soft edges

  // One line of UTF-8 text at `pixelHeight` (ascender to descender, pixels) with `tracking`
  // extra pixels between letters. The mask is as tall as the face's line, with the baseline
  // at `*baseline` rows from its top; the pen starts `padding` pixels from the left.
  Mask render(const std::string& text, float pixelHeight, float tracking, int* baseline) const;
  // Width of the inked line in pixels, as render() would lay it out.
  float advance(const std::string& text, float pixelHeight, float tracking) const;

 private:
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
};

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<int> decodeUtf8(const std::string& text);
