/*
 * Runs the viewer's own step for a while, records when each frame's clock was read and which beat
 * it showed, then compares the growth of the two from frame to frame.
 */
#include "bench/beat_clock_quality.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "app/viewer.h"
#include "bench/stats.h"

namespace {
constexpr double msPerBeat = 400.0;  // 150 beats a minute
}

BeatClockQuality measureBeatClock(double seconds) {
  struct Read {
    double wallMs;
    double beat;
  };
  std::vector<Read> reads;
  Viewer viewer;
  const auto start = std::chrono::steady_clock::now();
  const auto msSinceStart = [&](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - start).count();
  };
  while (msSinceStart(std::chrono::steady_clock::now()) < seconds * 1000.0 && viewerStep(viewer)) {
    // A step that handled a message or had no GL context draws no frame and must not be recorded
    // twice.
    if (viewer.framesDrawn > static_cast<std::int64_t>(reads.size())) {
      reads.push_back({msSinceStart(viewer.clockRead), viewer.beat});
    }
  }

  BeatClockQuality quality;
  std::vector<double> errors;
  for (std::size_t n = 1; n < reads.size(); ++n) {
    // A step of 0.04 beat is 16 ms of music; against 17 ms of wall time the error is 1 ms.
    const double music = (reads[n].beat - reads[n - 1].beat) * msPerBeat;
    const double wall = reads[n].wallMs - reads[n - 1].wallMs;
    if (music < 0) ++quality.backwardSteps;
    errors.push_back(std::fabs(music - wall));
  }
  quality.increments = static_cast<long>(errors.size());
  // Fewer than two reads leave no increment, and the mean below would divide by zero.
  if (reads.size() < 2) return quality;
  const Read& first = reads.front();
  const Read& last = reads.back();
  quality.frameMs = (last.wallMs - first.wallMs) / static_cast<double>(errors.size());
  quality.p50ErrorMs = percentile(errors, 50);
  quality.p99ErrorMs = percentile(errors, 99);
  quality.maxErrorMs = percentile(errors, 100);
  // Signed, so early and late frames cancel out here, unlike in the errors; above zero the music
  // ran ahead.
  quality.driftMs = (last.beat - first.beat) * msPerBeat - (last.wallMs - first.wallMs);
  return quality;
}
