/*
 * Reads a font file into memory and sets single lines of text from it with stb_truetype. A
 * successful load has to come before measuring or rendering. Text is decoded to code points first,
 * then a pen walks over them by scaled advance width, kerning and tracking. Measuring and
 * rendering each contain that walk, and the mask's width comes from the measured one, so a change
 * to the spacing must be made in both.
 */
#include "font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

bool Font::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read font " + path;
    return false;
  }
  // stb_truetype copies no font data: info_ points into this buffer, which must stay in place and
  // unchanged as long as info_ is used.
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (data_.empty() || offset < 0 || !stbtt_InitFont(&info_, data_.data(), offset)) {
    *error = "not a TrueType font: " + path;
    return false;
  }
  return true;
}

std::vector<int> decodeUtf8(const std::string& text) {
  std::vector<int> out;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length. Zero marks a byte that cannot start one,
    // such as a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask drops the length bits: a two-byte lead keeps its low five. For C3 BC that gives 3,
    // then (3 << 6) | 0x3C = 0xFC.
    int cp = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(valid ? cp : 0xFFFD);
    // After a bad sequence only the lead byte is skipped, so the next character survives: C3 41
    // gives U+FFFD and then 'A'.
    i += valid ? length : 1;
  }
  return out;
}

float Font::advance(const std::string& text, float pixelHeight, float tracking) const {
  const float scale = stbtt_ScaleForPixelHeight(&info_, pixelHeight);
  const std::vector<int> cps = decodeUtf8(text);
  float x = 0.0f;
  for (size_t i = 0; i < cps.size(); ++i) {
    int advanceWidth = 0, leftBearing = 0;
    stbtt_GetCodepointHMetrics(&info_, cps[i], &advanceWidth, &leftBearing);
    x += static_cast<float>(advanceWidth) * scale;
    // Kerning and tracking apply between letters only: three letters with a tracking of 4 gain 8
    // pixels, with none after the last.
    if (i + 1 < cps.size()) {
      x += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, cps[i], cps[i + 1])) * scale + tracking;
    }
  }
  return x;
}

Mask Font::render(const std::string& text, float pixelHeight, float tracking, int* baseline) const {
  const float scale = stbtt_ScaleForPixelHeight(&info_, pixelHeight);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info_, &ascent, &descent, &lineGap);
  const int pad = padding;
  *baseline = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale)) + pad;
  // The font's descent is negative below the baseline, so it is negated to add to the height.
  const int height = *baseline + static_cast<int>(std::ceil(static_cast<float>(-descent) * scale)) + pad;
  // Padding on both sides, and two more columns for ink that passes the rounded advance; whatever
  // still falls outside is dropped in the loop below.
  const int width = static_cast<int>(std::ceil(advance(text, pixelHeight, tracking))) + 2 * pad + 2;
  Mask mask(width, height);

  const std::vector<int> cps = decodeUtf8(text);
  float x = static_cast<float>(pad);
  std::vector<unsigned char> glyph;
  for (size_t i = 0; i < cps.size(); ++i) {
    // The pen is split so that glyphs keep their fractional position: at 10.3 the bitmap is placed
    // from column 10 and rasterised with a shift of 0.3. The box and the bitmap need the same
    // shift, or their sizes could differ.
    const float whole = std::floor(x);
    const float shift = x - whole;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&info_, cps[i], scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    // A space has an empty box: nothing is drawn, but the pen still moves on below.
    if (gw > 0 && gh > 0) {
      glyph.assign(static_cast<size_t>(gw) * gh, 0);
      stbtt_MakeCodepointBitmapSubpixel(&info_, glyph.data(), gw, gh, gw, scale, scale, shift, 0.0f, cps[i]);
      for (int gy = 0; gy < gh; ++gy) {
        for (int gx = 0; gx < gw; ++gx) {
          // The box is relative to the pen and the baseline with y pointing down, so y0 is
          // negative for a glyph rising above the baseline.
          const int mx = static_cast<int>(whole) + x0 + gx, my = *baseline + y0 + gy;
          if (mx < 0 || my < 0 || mx >= width || my >= height) continue;
          const float c = static_cast<float>(glyph[static_cast<size_t>(gy) * gw + gx]) / 255.0f;
          // Boxes of neighbouring glyphs may overlap. The maximum keeps an empty corner from
          // erasing earlier ink, and the coverage from exceeding 1.
          mask.at(mx, my) = std::max(mask.at(mx, my), c);
        }
      }
    }
    int advanceWidth = 0, leftBearing = 0;
    stbtt_GetCodepointHMetrics(&info_, cps[i], &advanceWidth, &leftBearing);
    x += static_cast<float>(advanceWidth) * scale;
    if (i + 1 < cps.size()) {
      x += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, cps[i], cps[i + 1])) * scale + tracking;
    }
  }
  return mask;
}
