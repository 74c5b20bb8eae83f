#pragma once
// Renders the track: every note of the score into its bus, the buses through their effects,
// the master stage (low cut, fixed gain, end fade, limiter) and out as 16-bit PCM.
#include <cstdint>
#include <vector>

#include "tools/synth/score.h"

namespace synth {

// Master gain in dB before the limiter; sets the integrated loudness of the encoded file
// to -14 LUFS (measured with ffmpeg's ebur128 filter on data/mzk.mp3).
inline constexpr double masterGainDb = -4.4;
// The limiter's ceiling in dBFS, below -1 dBFS to leave room for the encoder's overshoot.
inline constexpr double ceilingDb = -2.6;

// 16-bit interleaved stereo (left, right) at 44,100 Hz: the first `frames` frames of the
// track (at most trackFrames). The same samples on every run and every build.
std::vector<std::int16_t> renderTrack(std::int64_t frames = trackFrames);

}  // namespace synth
