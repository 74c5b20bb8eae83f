// A desktop's output: the process's device (sound/device.h), into which every stream's decoded
// samples are mixed.
#include <utility>

#include "sound/device.h"
#include "sound/output.h"
#include "sound/pcm_stream.h"

namespace platform {

bool openOutput(std::string* reason) { return AudioOutput::instance().open(reason); }

AudioStream* openDecodedStream(std::vector<std::int16_t> pcm, std::int64_t length) {
  pcm.resize(static_cast<std::size_t>(length / 2), 0);
  AudioOutput& output = AudioOutput::instance();
  return makePcmStream(std::move(pcm), output.isOpen() ? &output : nullptr, output.clock());
}

}  // namespace platform
