#pragma once
// The contract between the sound and the output under it, one per system: a desktop's device
// (SDL2's audio, through a sound server where there is one) or a page's Web Audio. startAudio
// and openStream call it; nothing else does.
#include <cstdint>
#include <string>
#include <vector>

#include "sound/stream.h"

namespace platform {

// Opens the system's output for 16-bit stereo at 44100 Hz; false with the reason. Called again
// only while it has not succeeded.
bool openOutput(std::string* reason);

// A stream `length` bytes long (at least the samples' own; silence after them) on `pcm`, 16-bit
// interleaved stereo at 44100 Hz, played on the output openOutput opened or on a silent wall
// clock. The caller owns the stream.
AudioStream* openDecodedStream(std::vector<std::int16_t> pcm, std::int64_t length);

// The one notice that streams play on a silent clock, with the reason, on standard error.
void noticeSilentClock(const std::string& reason);

}  // namespace platform
