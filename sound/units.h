#pragma once
// The units of the sound: every position, length and latency below the stream is a byte offset
// into 16-bit stereo at 44100 Hz (4 bytes a sample frame, 176,400 bytes a second).
#include <cstdint>

namespace platform {

inline constexpr int audioRate = 44100;       // sample frames a second, every stream's
inline constexpr int audioBytesPerFrame = 4;  // 16-bit stereo
inline constexpr std::int64_t audioBytesPerSecond = audioRate * audioBytesPerFrame;

}  // namespace platform
