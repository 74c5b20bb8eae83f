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
  std::vector<std::int16_t> pcm;
  if (!decodeMp3(path, &pcm, error)) return nullptr;
  const std::int64_t decoded = static_cast<std::int64_t>(pcm.size()) * 2;
  if (decodedBytes) *decodedBytes = decoded;
  return openDecodedStream(std::move(pcm), std::max(decoded, minimumBytes / audioBytesPerFrame * audioBytesPerFrame));
}

}  // namespace platform
