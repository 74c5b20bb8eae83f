#pragma once
// How evenly the beat clock follows wall time while frames are drawn: per frame, the beat
// time's increment (in ms of music, 400 ms a beat) against the wall time between the reads.

struct BeatClockQuality {
  long increments = 0;      // frame-to-frame increments measured
  double frameMs = 0;       // mean wall time between reads
  double p50ErrorMs = 0;    // |music increment - wall increment|, median
  double p99ErrorMs = 0;
  double maxErrorMs = 0;
  long backwardSteps = 0;   // increments below zero
  double driftMs = 0;       // music time - wall time over the whole run
};

// Needs the demo started with its music playing. Draws frames for `seconds` as the frame loop
// does (messages first, then the beat, then the frame).
BeatClockQuality measureBeatClock(double seconds);
