// The output device and music streams opened on files.
#include "platform/audio.h"

#include <utility>

#include "platform/audio_output.h"
#include "platform/pcm_stream.h"

namespace platform {

bool startAudio(int frequency) { return AudioOutput::instance().start(frequency); }

AudioStream* openStream(const char* path, std::string* error) {
  std::vector<std::int16_t> pcm;
  if (!decodeMp3(path, &pcm, error)) return nullptr;
  AudioOutput& output = AudioOutput::instance();
  return makePcmStream(std::move(pcm), output.isOpen() ? &output : nullptr, steadyNow);
}

}  // namespace platform
