#pragma once
// A timing record of the viewer's frames, for measuring how the picture keeps time with the
// sound: when the environment variable DEMO_FRAME_LOG names a file, one line per frame
//   <clock read> <swap returned> <beat> <lead>
// the first two in nanoseconds of the steady clock (CLOCK_MONOTONIC on Linux), the beat as drawn,
// and how far ahead of the clock's position it was drawn (bytes of music, 70,560 a beat).
// Without the variable nothing is opened and logFrame does nothing.
#include <chrono>
#include <cstdint>

// Opens the file named by DEMO_FRAME_LOG, if any; a file that cannot be opened is reported on
// standard error and the demo goes on without a log.
void openFrameLog();
void logFrame(std::chrono::steady_clock::time_point clockRead, std::chrono::steady_clock::time_point swapped,
              double beat, std::int64_t leadBytes);
