#pragma once
// A music stream over decoded samples: what openStream returns, made here on any output and
// clock (tests drive both by hand).
#include <cstdint>
#include <vector>

#include "sound/device.h"
#include "sound/stream.h"

namespace platform {

// Plays `pcm` (16-bit interleaved stereo at 44100 Hz) on `output`, or on a silent wall clock
// when it is null, reading the time from `clock`; an output's own clock must tell the same
// time. The caller owns the stream and keeps `output` alive while it lives.
AudioStream* makePcmStream(std::vector<std::int16_t> pcm, AudioOutput* output,
                           AudioClock clock = steadyNow);

}  // namespace platform
