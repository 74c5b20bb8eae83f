// Caption pictures: file bytes -> RGBA pixels, through the decoding the start-up uses for every
// caption (decodeCaptionPicture reads the file, then decodes the bytes here).
#include <cstring>
#include <string>

#include "fuzz_target.h"
#include "gfx/caption_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char name[] = "caption.png";
  const CaptionPixels picture = decodeCaptionBytes(data, size, name);
  const std::string prefix = std::string("Cannot decode caption picture \"") + name + "\": ";
  if (!picture.pixels) {
    // The file and a reason a message can show: printable and not empty.
    FUZZ_CHECK(picture.error.size() > prefix.size() && picture.error.rfind(prefix, 0) == 0);
    for (std::size_t i = prefix.size(); i < picture.error.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(picture.error[i]);
      FUZZ_CHECK(c >= 0x20 && c < 0x7f);
    }
    return 0;
  }
  FUZZ_CHECK(picture.error.empty());
  FUZZ_CHECK(picture.width > 0 && picture.height > 0);
  // Every byte the upload reads: width x height RGBA pixels (AddressSanitizer checks the bounds).
  const std::size_t bytes = static_cast<std::size_t>(picture.width) *
                            static_cast<std::size_t>(picture.height) * 4;
  volatile unsigned char sink = 0;
  sink = sink ^ picture.pixels.get()[0] ^ picture.pixels.get()[bytes - 1];
  return 0;
}
