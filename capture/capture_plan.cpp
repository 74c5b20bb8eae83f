#include "capture/capture_plan.h"

#include <cmath>

#include "show/timeline.h"

double captureBeat(std::int64_t frame, int fps) { return static_cast<double>(frame) / fps * 2.5; }

CapturePlan planCapture(double startBeat, int fps, double endBeat) {
  CapturePlan plan;
  std::int64_t k = static_cast<std::int64_t>(std::ceil(startBeat / 2.5 * fps));
  while (k > 0 && captureBeat(k - 1, fps) >= startBeat) --k;
  while (captureBeat(k, fps) < startBeat) ++k;
  plan.firstFrame = k;
  while (captureBeat(k, fps) < endBeat && !timelineEntry(captureBeat(k, fps)).quit) ++k;
  plan.frameCount = k - plan.firstFrame;
  plan.audioStart = static_cast<double>(plan.firstFrame) / fps;
  return plan;
}
