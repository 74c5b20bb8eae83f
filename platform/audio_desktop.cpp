// The desktop's output device and music streams opened on files: decoded samples mixed into
// SDL2's audio (platform/audio_output.h).
#include "platform/audio.h"

#include <utility>

#include "platform/audio_output.h"
#include "platform/pcm_stream.h"

namespace platform {

bool startAudio(int frequency) { return AudioOutput::instance().start(frequency); }

AudioStream* openStream(const char* path, std::string* error, std::int64_t minimumBytes,
                        std::int64_t* decodedBytes) {
  std::vector<std::int16_t> pcm;
  if (!decodeMp3(path, &pcm, error)) return nullptr;
  const std::int64_t decoded = static_cast<std::int64_t>(pcm.size()) * 2;
  if (decodedBytes) *decodedBytes = decoded;
  if (decoded < minimumBytes) {
    pcm.resize(static_cast<std::size_t>(minimumBytes / audioBytesPerFrame * (audioBytesPerFrame / 2)), 0);
  }
  AudioOutput& output = AudioOutput::instance();
  return makePcmStream(std::move(pcm), output.isOpen() ? &output : nullptr, output.clock());
}

}  // namespace platform
