#pragma once
// The system's half of openStream (platform/audio.h): a stream on music decoded in full, made
// by the desktop's sound (audio_desktop.cpp) or the browser's (audio_web.cpp).
#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace platform {

// A stream `length` bytes long (at least the samples' own; silence after them) on `pcm`, 16-bit
// interleaved stereo at 44100 Hz, played on the output startAudio opened or on a silent wall
// clock. The caller owns the stream.
AudioStream* openDecodedStream(std::vector<std::int16_t> pcm, std::int64_t length);

}  // namespace platform
