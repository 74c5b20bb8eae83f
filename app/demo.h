#pragma once
#include <cstdint>

// Start-up and frame loop, or a capture with --capture. Returns the process's exit code.
int runDemo(int argc, char** argv);

// The byte position at which --start BEAT begins playback: round(BEAT x 70560), rounded down
// to a whole sample frame (4 bytes).
std::int64_t startPosition(double beat);
