#pragma once
// The first stage of the sound: an MP3 file decoded whole, by libmpg123, in one go or in parts.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Decodes a whole MP3 file to 16-bit interleaved stereo at 44100 Hz (converting rate and
// channel count where the file differs; gapless, so sample 0 is the file's first sample).
// Fails, with the file name and the reason in `error` and `pcm` empty, for a missing,
// unreadable, empty or non-MP3 file and for damaged data the decoder cannot get past; a file
// cut short keeps the audio it has (a line on standard error says so when its header
// announced more). A header announcing more frames than the file's bytes can hold (4 bytes a
// frame) is ignored, with a line on standard error: that file decodes untrimmed.
bool decodeMp3(const char* path, std::vector<std::int16_t>* pcm, std::string* error);

// The same decode in parts, for a caller that must not stand still for the whole file (a page's
// start-up, which shares its thread with the page): open, then decodeUntil for as long as it
// says More. Every part adds to `pcm`; Done leaves it as decodeMp3 would, Failed leaves it empty
// with `error` as decodeMp3 says.
class Mp3Decoding {
 public:
  enum class Status { More, Done, Failed };

  Mp3Decoding();
  ~Mp3Decoding();
  Mp3Decoding(const Mp3Decoding&) = delete;
  Mp3Decoding& operator=(const Mp3Decoding&) = delete;

  // Opens the file: More, or Failed.
  Status open(const char* path, std::string* error);
  // Decodes on until the file ends or `until` has passed (read after each 64 KiB of samples, at
  // least one a part, so a part takes at most that much longer): More while there is more.
  Status decodeUntil(std::chrono::steady_clock::time_point until, std::string* error);

  std::vector<std::int16_t> pcm;  // 16-bit interleaved stereo at 44100 Hz, decoded so far

 private:
  struct State;
  Status failed(std::string* error, const std::string& reason);
  Status finish(std::string* error);
  std::unique_ptr<State> state_;  // while open
};

}  // namespace platform
