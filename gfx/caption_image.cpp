#include "gfx/caption_image.h"

#include <stb_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <mutex>
#include <vector>

#include "gfx/programs.h"
#include "os/files.h"

namespace {

// The picture into the bound texture's one level.
void setTextureImage(const CaptionPixels& picture) {
  // The upload describes the returned data, which is RGBA whatever the file holds (an RGB PNG
  // arrives with alpha 255).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, picture.pixels.get());
}

// Uploads the picture into a new texture: linear filtering, repeat wrapping, one level. Throws
// before any GL object exists when the picture could not be decoded.
GLuint uploadCaptionTexture(const CaptionPixels& picture) {
  if (!picture.pixels) throw CaptionLoadError(picture.error);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  setTextureImage(picture);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// The reason as a message can show it. stb_image names an unknown critical PNG chunk by the
// chunk's own four bytes, which may be control bytes or start with a zero byte (an empty
// reason); those bytes read '?', and an empty reason reads "unknown reason".
std::string shownReason(const char* reason) {
  std::string shown = reason ? reason : "";
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  }
  return shown.empty() ? "unknown reason" : shown;
}

std::uint64_t bigEndian32(const unsigned char* p) {
  return std::uint64_t{p[0]} << 24 | std::uint64_t{p[1]} << 16 | std::uint64_t{p[2]} << 8 | p[3];
}

// stb_image names an unknown critical chunk in one static buffer shared by every thread (its
// other reasons are constant strings), so the decodes that may write it run one at a time and
// copy their reason before the next starts. One may, unless its chunks (12 bytes and their length
// each, read in turn after the signature as the decoder reads them) all lie within the bytes up
// to IEND and every critical one (first letter upper case) is a type the decoder knows.
std::mutex unknownChunkReason;

bool mayNameAnUnknownChunk(const unsigned char* bytes, std::size_t size) {
  static const char* const knownCritical[] = {"IHDR", "PLTE", "IDAT", "IEND", "CgBI"};
  for (std::size_t at = 8; size - at >= 12;) {
    const std::uint64_t length = bigEndian32(bytes + at);
    const unsigned char* type = bytes + at + 4;
    if (length > size - at - 12) return true;
    if (std::memcmp(type, "IEND", 4) == 0) return false;
    const bool critical = (type[0] & 0x20) == 0;
    if (critical && std::none_of(std::begin(knownCritical), std::end(knownCritical),
                                 [type](const char* known) { return std::memcmp(type, known, 4) == 0; })) {
      return true;
    }
    at += 12 + length;
  }
  return true;
}

CaptionPixels undecoded(const char* name, const char* reason) {
  CaptionPixels picture;
  picture.error = std::string("Cannot decode caption picture \"") + name + "\": " + shownReason(reason);
  return picture;
}

}  // namespace

void CaptionPixels::Free::operator()(unsigned char* pixels) const { stbi_image_free(pixels); }

CaptionPixels decodeCaptionBytes(const unsigned char* bytes, std::size_t size, const char* name) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return undecoded(name, "too large");
  }
  // Captions are PNG files. stb_image reads other formats too (JPEG, GIF, BMP, PSD, TGA, HDR,
  // PIC, PNM), and its readers of those (v2.27) index out of bounds on damaged files: any other
  // file is refused before it reaches them, with the decoder's own reason for an unknown type.
  static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < sizeof pngSignature || std::memcmp(bytes, pngSignature, sizeof pngSignature) != 0) {
    return undecoded(name, "unknown image type");
  }
  // stb_image sizes the decompressed data (up to 8 bytes a pixel and one a row) in 32 bits and
  // asks for a wrapped, huge block above 2^31 bytes: the header's size is checked first.
  if (size >= 24 && std::memcmp(bytes + 12, "IHDR", 4) == 0) {
    const std::uint64_t width = bigEndian32(bytes + 16);
    const std::uint64_t height = bigEndian32(bytes + 20);
    if (width * height > maxCaptionPixels) {
      const std::string reason = "too large (" + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels, more than " +
                                 std::to_string(maxCaptionPixels) + ")";
      return undecoded(name, reason.c_str());
    }
  }
  CaptionPixels picture;
  int channelsInFile = 0;
  constexpr int channels = 4;  // requested: the returned pixels are RGBA whatever the file holds
  std::unique_lock<std::mutex> alone(unknownChunkReason, std::defer_lock);
  if (mayNameAnUnknownChunk(bytes, size)) alone.lock();
  stbi_set_flip_vertically_on_load_thread(0);
  picture.pixels.reset(stbi_load_from_memory(bytes, static_cast<int>(size), &picture.width,
                                             &picture.height, &channelsInFile, channels));
  // The reason pointer is per thread; it is copied before `alone` unlocks.
  if (!picture.pixels) return undecoded(name, stbi_failure_reason());
  return picture;
}

CaptionPixels decodeCaptionPicture(const char* path) {
  std::vector<unsigned char> bytes;
  const char* reason = nullptr;
  if (std::FILE* file = platform::openFile(path, "r")) {
    unsigned char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
      bytes.insert(bytes.end(), block, block + got);
    }
    if (std::ferror(file)) reason = std::strerror(errno);
    std::fclose(file);
  } else {
    reason = "can't fopen";
  }
  if (reason) return undecoded(path, reason);
  return decodeCaptionBytes(bytes.data(), bytes.size(), path);
}

CaptionImage::CaptionImage(const char* path) : CaptionImage(decodeCaptionPicture(path)) {}

CaptionImage::CaptionImage(CaptionPixels picture) : texture(uploadCaptionTexture(picture)) {}

bool CaptionImage::reload(const CaptionPixels& picture) {
  if (!picture.pixels) return false;
  glBindTexture(GL_TEXTURE_2D, texture);
  setTextureImage(picture);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void CaptionImage::draw() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);

  quad.bindAttributes(programHandle(ProgramId::TextShader));

  // Fixed-function matrices: identity in a legacy context; a core context rejects the calls
  // (GL_INVALID_OPERATION, never read) and nothing changes.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();

  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawElements(GL_TRIANGLES, quad.indexCount, GL_UNSIGNED_INT, nullptr);

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}
