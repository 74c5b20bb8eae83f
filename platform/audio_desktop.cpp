// The desktop's output device and its streams: decoded samples mixed into SDL2's audio
// (platform/audio_output.h).
#include "platform/audio.h"

#include <utility>

#include "platform/audio_output.h"
#include "platform/decoded_stream.h"
#include "platform/pcm_stream.h"

namespace platform {

bool startAudio(int frequency) { return AudioOutput::instance().start(frequency); }

AudioStream* openDecodedStream(std::vector<std::int16_t> pcm, std::int64_t length) {
  pcm.resize(static_cast<std::size_t>(length / 2), 0);
  AudioOutput& output = AudioOutput::instance();
  return makePcmStream(std::move(pcm), output.isOpen() ? &output : nullptr, output.clock());
}

}  // namespace platform
