#pragma once
// Frame times of the timeline's sections beside the limits measured in the same process.
#include <string>
#include <vector>

// One beat in each of the ten sections and end steps of the timeline, named "N label": N the
// timeline's section at that beat (timelineEntry), the label the benchmark's short name for it.
struct BenchSection {
  std::string name;
  double beat = 0;
};
const std::vector<BenchSection>& benchSections();

struct SectionTimes {
  std::string name;
  double beat = 0;
  double frameMs = 0;    // median drawFrameAt(beat) + glFinish
  double passesMs = 0;   // the frame's clears, copy pass and final pass; no scene, no caption
  double replayMs = 0;   // the frame replayed from its recorded GL calls
  // Median of frame / replay over pairs drawn back to back (load from elsewhere on the machine
  // falls on both of a pair alike).
  double overheadRatio = 0;
  bool replayMatches = false;  // the replayed picture equals the drawn one, byte for byte
  long drawCalls = 0;    // glDrawElements in the frame
  long glCalls = 0;      // recorded (non-query) GL calls in the frame
};

struct FrameTimes {
  double emptyMs = 0;  // clear the window and swap
  std::vector<SectionTimes> sections;
};

// Needs the demo started (runStartup). `frames` timed frames per measurement after a few
// untimed ones; with `replay` false only frameMs is measured.
FrameTimes measureFrameTimes(int frames, bool replay);
