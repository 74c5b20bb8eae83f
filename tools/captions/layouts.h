#pragma once
// The ten caption pictures: their file names, text and placement on a 1920 x 1080 frame,
// all set in one bold face.
#include <string>
#include <vector>

#include "canvas.h"
#include "font.h"

enum class Align { Left, Centre, Right };

struct TextLine {
  std::string text;         // UTF-8
  float size = 100;         // pixels, ascender to descender
  float x = 0;              // anchor: left end, centre or right end of the line (Align);
                            // for a vertical line the centre of the turned line
  float y = 0;              // baseline, pixels from the top; vertical: centre
  Align align = Align::Left;
  Rgb color;
  float tracking = 0;       // extra pixels between letters
  float opacity = 1;
  bool vertical = false;    // turned a quarter counter-clockwise: reads bottom to top
};

struct Bar {
  int left = 0, top = 0, width = 0, height = 0;  // pixels
  Rgb color;
  float opacityLeft = 1, opacityRight = 1;
};

struct Caption {
  std::string fileName;  // under the caption directory
  std::vector<Bar> bars;
  std::vector<TextLine> lines;
};

inline constexpr int captionWidth = 1920;
inline constexpr int captionHeight = 1080;

const std::vector<Caption>& captionTable();

// Bars, then lines in order, then the shadow under all of it.
Canvas renderCaption(const Caption& caption, const Font& font);
