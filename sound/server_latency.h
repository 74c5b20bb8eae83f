#pragma once
// How long the sound this process hands to a PulseAudio server (or PipeWire's PulseAudio layer)
// takes to be heard, as the server itself reports it: the stream's queued sound plus the sink's
// own latency. SDL plays through the server but does not pass that figure on; this asks for it
// on a connection of its own, four times a second, from a thread of libpulse's.
#include <chrono>
#include <cstdint>
#include <functional>

#include "sound/playback_clock.h"

namespace platform {

// Called from libpulse's thread with the server's latency of this process's playing stream
// (microseconds) and when it was asked for and answered: at some moment between the two, the
// sound last written was to be heard that long after.
using LatencyReport = std::function<void(std::int64_t microseconds, AudioTime asked, AudioTime answered)>;

// The clock's latency from one report, in bytes (whole sample frames) counted from the last
// device fill at `lastFill`: the server measured at some moment between `asked` and `answered`,
// taken as the midpoint `at`, and the sound handed out by that fill is heard `microseconds`
// after it: (microseconds + (at - lastFill)) x 44100 frames a second. -1 (leave the report out)
// when no fill has happened yet, or one happened between the query and its answer or within
// serverFillInTransit before the query: whether the server had its sound is then unknown.
inline constexpr std::chrono::microseconds serverFillInTransit{2000};
std::int64_t serverLatencyBytes(std::int64_t microseconds, AudioTime asked, AudioTime answered, AudioTime lastFill);

// Connects to the default server and reports, until the process ends, the latency of the first
// playing stream that belongs to this process. False (nothing started) when no server answers
// or the program was built without libpulse.
bool watchServerLatency(LatencyReport report);

}  // namespace platform
