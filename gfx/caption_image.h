#pragma once
#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "gfx/screen_quad.h"

// Thrown when a caption picture cannot be decoded; what() names the file and the reason.
class CaptionLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A caption picture decoded to 8-bit RGBA, rows top first. Decoding touches no GL state and
// may run on any thread; the upload (CaptionImage) runs on the GL thread.
struct CaptionPixels {
  struct Free {
    void operator()(unsigned char* pixels) const;
  };
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::unique_ptr<unsigned char, Free> pixels;  // width * height * 4 bytes; null on failure
  std::string error;  // when pixels is null: the file and the reason
};
// The most pixels a caption picture may have: as many as 8192 x 8192 (256 MB of RGBA).
inline constexpr std::uint64_t maxCaptionPixels = std::uint64_t{1} << 26;
// Reads the whole file, then decodes it as decodeCaptionBytes does; a file that cannot be opened
// or read gives the reason "can't fopen" or the system's.
CaptionPixels decodeCaptionPicture(const char* path);
// Decodes a PNG picture held in memory; `name` is the file the bytes came from, for the error.
// Refuses any other format ("unknown image type"), more than INT_MAX bytes, and a picture of
// more than maxCaptionPixels pixels before decoding it.
CaptionPixels decodeCaptionBytes(const unsigned char* bytes, std::size_t size, const char* name);

// A full-screen caption picture (RGBA PNG, top row at v = 0) blended over the bound
// framebuffer with the TextShader program.
class CaptionImage {
 public:
  // Declared before `quad`: the picture is decoded and uploaded first, so a picture that
  // cannot be decoded leaves no GL object behind.
  GLuint texture = 0;
  ScreenQuad quad;

  explicit CaptionImage(const char* path);  // throws CaptionLoadError
  // From a picture decoded beforehand; throws its error as CaptionLoadError.
  explicit CaptionImage(CaptionPixels picture);
  // The picture, decoded beforehand, takes the place of the one shown, in the same texture;
  // false, and the picture shown stays, when it could not be decoded.
  bool reload(const CaptionPixels& picture);
  // Blends over the bound framebuffer (no depth test, no depth writes), then restores
  // blending off, depth test on, depth writes on. The TextShader program must be current.
  void draw();
};
