#pragma once
// The sound: the output started once, then music streams opened on files. A file is decoded,
// held as a stream, its position kept by a clock and played by the output: SDL2's audio on a
// desktop, the browser's Web Audio in a page. Positions are bytes (sound/units.h).
#include <chrono>
#include <cstdint>
#include <string>

#include "sound/decode_mp3.h"
#include "sound/stream.h"
#include "sound/units.h"

namespace platform {

// Opens the default output device at `frequency` Hz, 16-bit stereo (in a page, the browser's
// audio context, suspended until the page plays). When no device can be opened, streams play
// on a silent wall clock instead and a one-line notice goes to standard error; the result says
// which. Streams are 44100 Hz: any other frequency is
// refused in the same way. Once a device is open, further calls return true.
bool startAudio(int frequency);

// Opens a stream on a file, decoded in full and, where that is shorter than `minimumBytes`,
// followed by silence up to that length (a clock that must reach a given position does); the
// length of the decoded audio alone goes to `decodedBytes` when given. The caller owns the
// stream. It plays on the output device if startAudio has opened one, otherwise on the silent
// clock. In a page the browser is handed the whole track here and the program keeps none of
// its samples. Null with a reason naming the file on failure.
AudioStream* openStream(const char* path, std::string* error, std::int64_t minimumBytes = 0,
                        std::int64_t* decodedBytes = nullptr);

// openStream in parts, for a caller that must not stand still for the whole decode (a page's
// start-up): goOn until it returns true, then take the stream.
class StreamOpening {
 public:
  StreamOpening(const char* path, std::int64_t minimumBytes);
  // Decodes on until `until` has passed (sound/decode_mp3.h): true once the stream can be taken.
  bool goOn(std::chrono::steady_clock::time_point until);
  // Once goOn has returned true: the stream, owned by the caller, or null with the reason in
  // `error`, exactly as openStream.
  AudioStream* take(std::string* error, std::int64_t* decodedBytes = nullptr);

 private:
  Mp3Decoding decoding_;
  std::int64_t minimumBytes_;
  std::string error_;  // why it failed
  Mp3Decoding::Status status_;
};

}  // namespace platform
