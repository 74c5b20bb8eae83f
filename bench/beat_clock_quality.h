#pragma once
// How evenly the beat clock follows wall time while the viewer's step draws frames: per frame, the
// increment of the beat drawn (in ms of music, 400 ms a beat; the present lead included) against
// the wall time between the clock reads.

struct BeatClockQuality {
  long increments = 0;      // frame-to-frame increments measured
  double frameMs = 0;       // mean wall time between reads
  double p50ErrorMs = 0;    // |music increment - wall increment|, median
  double p99ErrorMs = 0;
  double maxErrorMs = 0;
  long backwardSteps = 0;   // increments below zero
  double driftMs = 0;       // music time - wall time over the whole run
};

// Needs the demo started with its music playing. Runs viewerStep for `seconds`, or until the quit.
BeatClockQuality measureBeatClock(double seconds);
