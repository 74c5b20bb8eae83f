#include "bench/beat_clock_quality.h"

#include <cmath>
#include <vector>

#include "show/frame.h"
#include "show/music.h"
#include "bench/startup_steps.h"
#include "bench/stats.h"
#include "platform/window.h"

namespace {
constexpr double msPerBeat = 400.0;  // 150 beats a minute
}

BeatClockQuality measureBeatClock(double seconds) {
  struct Read {
    double wallMs;
    double beat;
  };
  std::vector<Read> reads;
  const double start = monotonicSeconds();
  platform::Message message;
  while (monotonicSeconds() - start < seconds) {
    if (platform::peekMessage(message)) {
      if (message.kind == platform::MessageKind::Quit) break;
      platform::dispatchMessage(message);
      continue;
    }
    const double before = monotonicSeconds();
    const double beat = currentBeatTime();
    const double after = monotonicSeconds();
    reads.push_back({(before + after) * 500.0, beat});
    drawFrameAt(beat);
  }

  BeatClockQuality quality;
  std::vector<double> errors;
  for (std::size_t n = 1; n < reads.size(); ++n) {
    const double music = (reads[n].beat - reads[n - 1].beat) * msPerBeat;
    const double wall = reads[n].wallMs - reads[n - 1].wallMs;
    if (music < 0) ++quality.backwardSteps;
    errors.push_back(std::fabs(music - wall));
  }
  quality.increments = static_cast<long>(errors.size());
  if (reads.size() < 2) return quality;
  const Read& first = reads.front();
  const Read& last = reads.back();
  quality.frameMs = (last.wallMs - first.wallMs) / static_cast<double>(errors.size());
  quality.p50ErrorMs = percentile(errors, 50);
  quality.p99ErrorMs = percentile(errors, 99);
  quality.maxErrorMs = percentile(errors, 100);
  quality.driftMs = (last.beat - first.beat) * msPerBeat - (last.wallMs - first.wallMs);
  return quality;
}
