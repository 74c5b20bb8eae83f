/*
 * Maps beats to frame numbers and cuts a plan into segments. Every boundary is decided by
 * comparing captureBeat itself, so captures that meet at a beat neither share nor lose a frame.
 */
#include "capture/capture_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "show/timeline.h"

double captureBeat(std::int64_t frame, int fps) { return static_cast<double>(frame) / fps * 2.5; }

CapturePlan planCapture(double startBeat, int fps, double endBeat) {
  CapturePlan plan;
  // Only an estimate, as rounding can put it a frame off; the two loops settle it. Beat 10 at 60
  // fps gives frame 240.
  std::int64_t k = static_cast<std::int64_t>(std::ceil(startBeat / 2.5 * fps));
  while (k > 0 && captureBeat(k - 1, fps) >= startBeat) --k;
  while (captureBeat(k, fps) < startBeat) ++k;
  plan.firstFrame = k;
  while (captureBeat(k, fps) < endBeat && !timelineEntry(captureBeat(k, fps)).quit) ++k;
  // With the default infinite end, only the timeline's quit ends the scan above.
  plan.frameCount = k - plan.firstFrame;
  plan.audioStart = static_cast<double>(plan.firstFrame) / fps;
  return plan;
}

std::string capturePlanText(double startBeat, int fps, double endBeat, int segments) {
  const CapturePlan plan = planCapture(startBeat, fps, endBeat);
  const std::int64_t cuts = std::min<std::int64_t>(segments, plan.frameCount);
  // Multiplying before dividing spreads the remainder: 10 frames in 3 cuts start at 0, 3 and 6 and
  // end at 10. With no frames the loop never calls this, so cuts is not 0 here.
  const auto segmentStart = [&](std::int64_t i) { return plan.firstFrame + i * plan.frameCount / cuts; };
  std::string text;
  for (std::int64_t i = 0; i < cuts; ++i) {
    const std::int64_t first = segmentStart(i);
    const std::int64_t next = segmentStart(i + 1);
    char line[100];
    std::snprintf(line, sizeof line, "%lld %lld %.17g %.17g\n", static_cast<long long>(first),
                  static_cast<long long>(next - first), captureBeat(first, fps), captureBeat(next, fps));
    text += line;
  }
  return text;
}
