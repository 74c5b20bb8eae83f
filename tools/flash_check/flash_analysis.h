#pragma once
// Flashes in a sequence of frames after WCAG 2.3.1 (three flashes a second; a flash is a pair
// of opposing transitions): general flashes of relative luminance and red flashes of saturated
// red, each counted where it covers at least a quarter of the screen.
#include <cstdint>
#include <functional>
#include <vector>

namespace flash {

// A general transition: a change of relative luminance of at least 0.1 (a tenth of the
// maximum, 1.0) whose darker end lies below 0.8.
inline constexpr float generalChange = 0.1f;
inline constexpr float generalDarkerBelow = 0.8f;
// A red transition: a change of the red level (below) of more than 20.
inline constexpr float redChange = 20.0f;
// A state is saturated red when R / (R + G + B) >= 0.8, in linear light.
inline constexpr double redSaturation = 0.8;
// More than this many flashes in one second passes the limit (general or red).
inline constexpr int flashesPerSecondLimit = 3;

// Linear light of an 8-bit sRGB component (IEC 61966-2-1), 0 to 1.
double linearFromSrgb(int component);

// One pixel's two levels: relative luminance (0.2126 R + 0.7152 G + 0.0722 B, linear, 0 to 1)
// and red, (R - G - B) x 320 in linear light for a saturated red state and 0 otherwise
// (0 to 320).
struct PixelLevels {
  float luminance = 0.0f;
  float red = 0.0f;
};
PixelLevels pixelLevels(int r, int g, int b);

// What makes a transition of one kind of level.
struct TransitionRule {
  float change = 0.0f;        // the least change of level
  bool strict = false;        // the change must exceed `change` (else reach it)
  float darkerBelow = 1e30f;  // the lower end must lie below this
};
inline constexpr TransitionRule generalRule{generalChange, false, generalDarkerBelow};
inline constexpr TransitionRule redRule{redChange, true, 1e30f};

// One pixel's level since its last turning point (an extreme of its level over time). A
// transition is the change between adjacent turning points; it is counted once, at the frame
// at which the run first meets the rule, however many frames the change takes.
struct Run {
  float turn = 0.0f;           // level at the last turning point
  float peak = 0.0f;           // furthest level since, in `direction`
  std::int8_t direction = 0;   // +1 rising, -1 falling, 0 no change yet
  bool counted = false;        // this run has been counted as a transition
};
Run startRun(float level);
// Moves the run on to the next frame's level; true when the run becomes a transition there.
bool advanceRun(Run& run, float level, const TransitionRule& rule);

// Pixels' transitions that complete within this time of each other are one change of the
// screen (50 ms: 3 frames at 60 fps, 2 at 30), so that a change whose edge takes a few frames
// to cross the screen, brighter parts first, is gathered whole.
int gatherFrames(int framesPerSecond);

// The screen's transitions of one direction: the pixels whose transitions in that direction
// complete within `gather` frames of each other, until they cover a quarter of the screen.
// Then the screen has made one transition, and its pixels start gathering anew. A moving
// edge changes few pixels at a time and makes none.
class ScreenTransitions {
 public:
  ScreenTransitions(int pixels, int gather);
  // Takes the pixels (indices below `pixels`) whose transition in this direction completed at
  // the newest frame; true when the screen makes a transition there.
  bool add(const std::vector<int>& completed);

 private:
  int pixels_;
  int gather_;
  std::int64_t frame_ = -1;               // the newest frame's number, from 0
  std::int64_t from_ = 0;                 // completions from this frame on are gathering
  std::vector<std::vector<int>> recent_;  // completions of the last `gather` frames, by frame % gather
  std::vector<std::int64_t> latest_;      // per pixel: frame of its latest completion, or -1
  int area_ = 0;                          // pixels gathering
};

// One kind of level over the whole screen: each pixel's run, the rising and the falling
// screen transitions, and their count in the last second. A screen transition counts only
// when it opposes the last one counted: a flash is a pair of opposing changes, and a change
// that spreads over the screen in steps is one.
class LevelCheck {
 public:
  LevelCheck(int pixels, int framesPerSecond, const TransitionRule& rule);
  void start(int pixel, float level) { runs_[pixel] = startRun(level); }
  void advance(int pixel, float level);
  // Ends the frame whose levels went in; returns the transitions in the second ending there.
  int endFrame();

 private:
  TransitionRule rule_;
  std::vector<Run> runs_;
  std::vector<int> rising_, falling_;  // pixels whose transition completed at this frame
  ScreenTransitions up_, down_;
  int last_ = 0;  // direction of the last screen transition counted: +1, -1, 0 none yet
  // Screen transitions counted at each of the last second's frames, the oldest at `oldest_`,
  // and their sum.
  std::vector<int> second_;
  std::size_t oldest_ = 0;
  int inSecond_ = 0;
};

// The check of a sequence of frames of one size: frames go in in order, one second's
// transitions come out for each.
class FlashCheck {
 public:
  FlashCheck(int width, int height, int framesPerSecond);
  // Takes the next frame, width x height pixels of 4 bytes, B, G, R, A (A unused), in any row
  // order. Its first frame only sets where the pixels start.
  void addFrame(const std::uint8_t* bgra);
  // Transitions in the second ending at the newest frame.
  int generalTransitions() const { return general_; }
  int redTransitions() const { return red_; }

 private:
  int pixels_;
  bool started_ = false;
  LevelCheck luminance_, redness_;
  int general_ = 0, red_ = 0;
};

// Flashes of a count of transitions: a flash is a pair of opposing transitions, so 7
// transitions read 3.5 flashes, which passes the limit of 3.
double flashesOf(int transitions);
bool passesLimit(int transitions);

// The frames, numbered, at whose second a limit is passed, as spans of seconds: a span starts
// at the first frame of the first such second and ends at the last frame of the last one.
struct FrameSpan {
  std::int64_t first = 0;
  std::int64_t last = 0;
  int mostTransitions = 0;
};
// Adds the second that ends at `frame` (starting `framesPerSecond` - 1 frames before, but not
// before `firstFrame`) to `spans`, joining it to the last span where they overlap or touch.
void addSecond(std::vector<FrameSpan>& spans, std::int64_t frame, std::int64_t firstFrame,
               int framesPerSecond, int transitions);

// The whole result of a checked sequence.
struct FlashSummary {
  int mostGeneral = 0;                 // transitions, most in any one second
  int mostRed = 0;
  std::vector<FrameSpan> generalOver;  // seconds past the limit
  std::vector<FrameSpan> redOver;
};
// Checks the frames that `next` delivers one by one (numbered from `firstFrame`) into a buffer
// of width x height x 4 bytes, until it returns false. The frames read go to `framesRead`.
FlashSummary checkFrames(int width, int height, int framesPerSecond, std::int64_t firstFrame,
                         const std::function<bool(std::uint8_t*)>& next, std::int64_t* framesRead);

}  // namespace flash
