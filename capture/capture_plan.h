#pragma once
// Which frames a capture holds: frame numbers and their beats, whatever the machine's speed.
#include <cstdint>
#include <limits>
#include <string>

// Frame k shows beat k / fps * 2.5, in double, left to right (2.5 beats a second).
double captureBeat(std::int64_t frame, int fps);

struct CapturePlan {
  std::int64_t firstFrame = 0;  // the first frame whose beat is >= the start beat
  std::int64_t frameCount = 0;  // frames from firstFrame whose beat is < the end beat, up to
                                // the first at which the timeline asks to quit
  double audioStart = 0.0;      // seconds into the music: firstFrame / fps
};

// Frames keep their numbers whatever the start and end: the captures of [a, b) and [b, c) hold
// together exactly the frames of [a, c), and a capture from a later beat the same frames as the
// end of a whole one.
CapturePlan planCapture(double startBeat, int fps,
                        double endBeat = std::numeric_limits<double>::infinity());

// The capture of [startBeat, endBeat) cut at frame numbers into `segments` segments (as many as
// it has frames at most, none when it has none), one line each: "FIRST COUNT B C", the segment's
// first frame and its number of frames, and B and C the beats of its first frame and of the next
// segment's first frame, with 17 significant digits, which read back as those very doubles: a
// capture from B to C (--start B --end C) holds exactly the segment. With n = min(segments,
// frameCount), segment i starts at frame firstFrame + floor(i x frameCount / n) of the plan.
std::string capturePlanText(double startBeat, int fps, double endBeat, int segments);
