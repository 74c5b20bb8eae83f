/*
 * Follows each pixel's luminance and red level from frame to frame and counts the screen's changes
 * of direction in the last second. checkFrames pulls the frames, FlashCheck::addFrame turns pixels
 * into levels, and a LevelCheck for each kind runs them through advanceRun and lists the finished
 * runs by direction. endFrame hands those lists to two ScreenTransitions and moves the one-second
 * count on. State carries over between frames, so they must come in order.
 */
#include "tools/flash_check/flash_analysis.h"

#include <array>
#include <cmath>

namespace flash {

double linearFromSrgb(int component) {
  const double c = component / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

namespace {

const std::array<float, 256>& linearTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<float>(linearFromSrgb(i));
    return t;
  }();
  return table;
}

// The distance between the run's ends decides, whichever way it goes. Under generalRule 0.75 to
// 0.9 passes, while 0.85 to 0.99 fails because its darker end is not below 0.8.
bool meetsRule(const Run& run, const TransitionRule& rule) {
  const float change = std::fabs(run.peak - run.turn);
  const bool large = rule.strict ? change > rule.change : change >= rule.change;
  return large && std::fmin(run.turn, run.peak) < rule.darkerBelow;
}

}  // namespace

PixelLevels pixelLevels(int r, int g, int b) {
  const std::array<float, 256>& linear = linearTable();
  const double R = linear[r], G = linear[g], B = linear[b];
  PixelLevels levels;
  levels.luminance = static_cast<float>(0.2126 * R + 0.7152 * G + 0.0722 * B);
  const double sum = R + G + B;
  // The sum is tested first because black would divide zero by zero. Linear R 0.5, G 0.1, B 0 has
  // a share of 0.83 and gives (0.5 - 0.1) x 320 = 128.
  if (sum > 0.0 && R / sum >= redSaturation) levels.red = static_cast<float>((R - G - B) * 320.0);
  return levels;
}

Run startRun(float level) {
  Run run;
  run.turn = level;
  run.peak = level;
  return run;
}

// With generalRule, levels 0.2, 0.25, 0.35, 0.1 give true at 0.35 (0.15 up from 0.2) and again at
// 0.1, where 0.35 becomes the turning point and the run falls by 0.25.
bool advanceRun(Run& run, float level, const TransitionRule& rule) {
  if (run.direction == 0) {
    if (level == run.turn) return false;
    run.direction = level > run.turn ? 1 : -1;
    run.peak = level;
  } else if ((level - run.peak) * run.direction >= 0.0f) {
    // An unchanged level comes here too, so a pause in a fade does not end the run.
    run.peak = level;
  } else {  // the level turns: the peak is the new turning point
    run.turn = run.peak;
    run.peak = level;
    run.direction = static_cast<std::int8_t>(-run.direction);
    run.counted = false;
  }
  if (run.counted || !meetsRule(run, rule)) return false;
  run.counted = true;
  return true;
}

// Rounds up, so even 1 fps gives 1 and the remainder by `gather_` does not divide by zero.
int gatherFrames(int framesPerSecond) { return (framesPerSecond + 19) / 20; }

ScreenTransitions::ScreenTransitions(int pixels, int gather)
    : pixels_(pixels),
      gather_(gather),
      recent_(static_cast<std::size_t>(gather)),
      latest_(static_cast<std::size_t>(pixels), -1) {}

bool ScreenTransitions::add(const std::vector<int>& completed) {
  ++frame_;
  std::vector<int>& slot = recent_[static_cast<std::size_t>(frame_ % gather_)];
  const std::int64_t leaving = frame_ - gather_;
  // The slot still holds the completions of `gather_` frames ago, which now drop out. A pixel that
  // has completed again since stays in the area, as its latest frame is newer; frames before
  // `from_` left the area when it was reset.
  if (leaving >= from_)
    for (int p : slot)
      if (latest_[p] == leaving) --area_;
  slot = completed;
  for (int p : slot) {
    // Adds a pixel once: it is new to the area if its latest completion came before this gathering
    // or has just dropped out.
    if (latest_[p] < from_ || latest_[p] <= leaving) ++area_;
    latest_[p] = frame_;
  }
  if (4 * static_cast<std::int64_t>(area_) < pixels_) return false;
  from_ = frame_ + 1;
  area_ = 0;
  return true;
}

LevelCheck::LevelCheck(int pixels, int framesPerSecond, const TransitionRule& rule)
    : rule_(rule),
      runs_(static_cast<std::size_t>(pixels)),
      up_(pixels, gatherFrames(framesPerSecond)),
      down_(pixels, gatherFrames(framesPerSecond)),
      second_(static_cast<std::size_t>(framesPerSecond), 0) {}

void LevelCheck::advance(int pixel, float level) {
  Run& run = runs_[pixel];
  if (advanceRun(run, level, rule_)) (run.direction > 0 ? rising_ : falling_).push_back(pixel);
}

int LevelCheck::endFrame() {
  // Both calls must run at every frame, even with empty lists, since each moves its own frame
  // number on.
  const bool up = up_.add(rising_), down = down_.add(falling_);
  rising_.clear();
  falling_.clear();
  // Both at once (one part of the screen brightens as another darkens) are one transition,
  // the one that opposes the last.
  int direction = 0;
  if (up && down) direction = last_ == 1 ? -1 : 1;
  else if (up || down) direction = up ? 1 : -1;
  const bool opposing = direction != 0 && direction != last_;
  if (opposing) last_ = direction;
  // The slot at `oldest_` is one second old: its count leaves the sum as this frame's enters.
  inSecond_ += (opposing ? 1 : 0) - second_[oldest_];
  second_[oldest_] = opposing ? 1 : 0;
  oldest_ = (oldest_ + 1) % second_.size();
  return inSecond_;
}

FlashCheck::FlashCheck(int width, int height, int framesPerSecond)
    : pixels_(width * height),
      luminance_(width * height, framesPerSecond, generalRule),
      redness_(width * height, framesPerSecond, redRule) {}

void FlashCheck::addFrame(const std::uint8_t* bgra) {
  for (int p = 0; p < pixels_; ++p) {
    const std::uint8_t* px = bgra + 4 * static_cast<std::size_t>(p);
    const PixelLevels levels = pixelLevels(px[2], px[1], px[0]);
    if (started_) {
      luminance_.advance(p, levels.luminance);
      redness_.advance(p, levels.red);
    } else {
      luminance_.start(p, levels.luminance);
      redness_.start(p, levels.red);
    }
  }
  started_ = true;
  general_ = luminance_.endFrame();
  red_ = redness_.endFrame();
}

double flashesOf(int transitions) { return transitions / 2.0; }

bool passesLimit(int transitions) { return transitions > 2 * flashesPerSecondLimit; }

void addSecond(std::vector<FrameSpan>& spans, std::int64_t frame, std::int64_t firstFrame,
               int framesPerSecond, int transitions) {
  std::int64_t start = frame - (framesPerSecond - 1);
  if (start < firstFrame) start = firstFrame;
  // At 60 fps frame 100 gives a second from 41, which joins a span ending at 40 or later. Just the
  // last span is looked at, so calls must come in rising order of frames.
  if (!spans.empty() && start <= spans.back().last + 1) {
    FrameSpan& span = spans.back();
    if (frame > span.last) span.last = frame;
    if (transitions > span.mostTransitions) span.mostTransitions = transitions;
    return;
  }
  spans.push_back(FrameSpan{start, frame, transitions});
}

FlashSummary checkFrames(int width, int height, int framesPerSecond, std::int64_t firstFrame,
                         const std::function<bool(std::uint8_t*)>& next, std::int64_t* framesRead) {
  FlashCheck check(width, height, framesPerSecond);
  FlashSummary summary;
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 4);
  std::int64_t k = firstFrame;
  while (next(frame.data())) {
    check.addFrame(frame.data());
    const int general = check.generalTransitions(), red = check.redTransitions();
    if (general > summary.mostGeneral) summary.mostGeneral = general;
    if (red > summary.mostRed) summary.mostRed = red;
    if (passesLimit(general)) addSecond(summary.generalOver, k, firstFrame, framesPerSecond, general);
    if (passesLimit(red)) addSecond(summary.redOver, k, firstFrame, framesPerSecond, red);
    ++k;
  }
  if (framesRead) *framesRead = k - firstFrame;
  return summary;
}

}  // namespace flash
