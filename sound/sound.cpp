// The sound's face: the output started once, and streams opened on files, decoded here and
// handed to the system's output (sound/output.h).
#include "sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "sound/decode_mp3.h"
#include "sound/output.h"

namespace platform {

void noticeSilentClock(const std::string& reason) {
  std::fprintf(stderr, "audio: no output device (%s); playing on a silent clock\n", reason.c_str());
}

bool startAudio(int frequency) {
  // Only success is remembered: after a failure the next call tries the output again and repeats
  // the notice.
  static bool opened = false;
  if (opened) return true;
  std::string reason;
  if (frequency != audioRate) {
    reason = "unsupported output rate " + std::to_string(frequency) + " Hz, streams are 44100 Hz";
  } else {
    opened = openOutput(&reason);
  }
  if (!opened) noticeSilentClock(reason);
  return opened;
}

AudioStream* openStream(const char* path, std::string* error, std::int64_t minimumBytes,
                        std::int64_t* decodedBytes) {
  StreamOpening opening(path, minimumBytes);
  while (!opening.goOn(std::chrono::steady_clock::time_point::max())) {
  }
  return opening.take(error, decodedBytes);
}

// open writes its reason into `error_` while `status_` is being initialised, so `error_` must stay
// declared before `status_` in the class.
StreamOpening::StreamOpening(const char* path, std::int64_t minimumBytes)
    : minimumBytes_(minimumBytes), status_(decoding_.open(path, &error_)) {}

// True means finished, not succeeded: a failed decode ends the loop too, and take tells the two
// apart. Further calls then decode nothing.
bool StreamOpening::goOn(std::chrono::steady_clock::time_point until) {
  if (status_ == Mp3Decoding::Status::More) status_ = decoding_.decodeUntil(until, &error_);
  return status_ != Mp3Decoding::Status::More;
}

AudioStream* StreamOpening::take(std::string* error, std::int64_t* decodedBytes) {
  if (status_ != Mp3Decoding::Status::Done) {
    if (error) *error = error_;
    return nullptr;
  }
  std::vector<std::int16_t> pcm = std::move(decoding_.pcm);
  // The samples have been moved out, so a second take must fail with a reason instead of returning
  // an empty stream.
  status_ = Mp3Decoding::Status::Failed;  // taken
  error_ = "the stream was taken before";
  const std::int64_t decoded = static_cast<std::int64_t>(pcm.size()) * 2;
  if (decodedBytes) *decodedBytes = decoded;
  // The minimum is rounded down to a whole frame: 4000 decoded bytes with a minimum of 10003 give
  // a stream of 10000, the last 6000 silent. `decodedBytes` still says 4000.
  return openDecodedStream(std::move(pcm), std::max(decoded, minimumBytes_ / audioBytesPerFrame * audioBytesPerFrame));
}

}  // namespace platform
