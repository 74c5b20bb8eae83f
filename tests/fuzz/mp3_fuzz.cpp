// The music: file bytes -> 16-bit stereo PCM at 44100 Hz, through platform::decodeMp3 on a file
// name, as the start-up loads mzk.mp3.
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "memory_file.h"
#include "sound/decode_mp3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile file("mzk.mp3");
  file.replace(data, size);
  std::vector<std::int16_t> pcm{1, 2};  // the decoder empties it first
  std::string error;
  const bool decoded = platform::decodeMp3(file.path(), &pcm, &error);
  if (decoded) {
    FUZZ_CHECK(!pcm.empty() && pcm.size() % 2 == 0);
  } else {
    FUZZ_CHECK(pcm.empty());
    FUZZ_CHECK(error.rfind(std::string(file.path()) + ": ", 0) == 0);
    FUZZ_CHECK(error.size() > std::string(file.path()).size() + 2);
  }
  return 0;
}
