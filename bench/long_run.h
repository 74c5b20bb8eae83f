#pragma once
// Many frames across the whole timeline, watching the GL objects and the resident memory.
#include <vector>

struct GlObjectCounts {
  long buffers = 0;
  long textures = 0;
  long framebuffers = 0;
  long renderbuffers = 0;
  long programs = 0;
  bool operator==(const GlObjectCounts&) const = default;
};

struct LongRunSample {
  long frame = 0;          // frames drawn so far
  GlObjectCounts objects;  // live GL objects after that frame
  long residentKb = 0;     // resident set size
};

struct LongRunResult {
  std::vector<LongRunSample> samples;  // after the first frame, then at even steps to the last
  double seconds = 0;
  // GL object counts equal at every sample, and the resident size after the settling
  // frames within tolerance of the last.
  bool flat = false;
};

// The first two sweeps of the timeline fill the driver's caches (shader variants, pools).
inline constexpr long longRunSettleFrames = 5000;
inline constexpr long longRunToleranceKb = 4 * 1024;  // resident growth allowed after settling

// Needs the demo started. Frame n shows beat (n mod 2500) x 0.1216: four sweeps of the whole
// timeline (every section and end step) in 10,000 frames.
LongRunResult runLongRun(long frames);
