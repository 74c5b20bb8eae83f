// The flash check on synthetic frame sequences that must pass or fail the limit of three
// flashes a second, and the levels and spans it reports from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/flash_check/flash_analysis.h"

namespace {

constexpr int width = 20, height = 10, fps = 60;

struct Rgb {
  int r, g, b;
};
constexpr Rgb black{0, 0, 0}, white{255, 255, 255}, darkRed{120, 0, 0};

// A square wave between `low` and `high` at `flashes` a second over the first `area` of the
// screen's pixels (in pixel order), black elsewhere.
std::function<Rgb(std::int64_t, int)> squareWave(double flashes, double area, Rgb low, Rgb high) {
  return [=](std::int64_t frame, int pixel) {
    if (pixel >= area * width * height) return black;
    return static_cast<std::int64_t>(std::floor(frame * 2.0 * flashes / fps)) % 2 ? high : low;
  };
}

// Grey over the whole screen, as `level(t)` (0 to 255) at t seconds.
std::function<Rgb(std::int64_t, int)> greyRamp(std::function<double(double)> level) {
  return [=](std::int64_t frame, int) {
    const int v = static_cast<int>(std::lround(level(static_cast<double>(frame) / fps)));
    return Rgb{v, v, v};
  };
}

flash::FlashSummary check(const std::function<Rgb(std::int64_t, int)>& picture, double seconds) {
  std::int64_t frame = 0;
  const std::int64_t frames = static_cast<std::int64_t>(seconds * fps);
  const auto next = [&](std::uint8_t* bgra) {
    if (frame == frames) return false;
    for (int p = 0; p < width * height; ++p) {
      const Rgb c = picture(frame, p);
      bgra[4 * p] = static_cast<std::uint8_t>(c.b);
      bgra[4 * p + 1] = static_cast<std::uint8_t>(c.g);
      bgra[4 * p + 2] = static_cast<std::uint8_t>(c.r);
      bgra[4 * p + 3] = 255;
    }
    ++frame;
    return true;
  };
  std::int64_t read = 0;
  flash::FlashSummary summary = flash::checkFrames(width, height, fps, 0, next, &read);
  EXPECT_EQ(read, frames);
  return summary;
}

struct SequenceCase {
  std::string name;
  std::function<Rgb(std::int64_t, int)> picture;
  double generalFlashes;  // most in any one second
  double redFlashes;
  bool passesLimit;
};

TEST(FlashCheck, SyntheticSequencesPassOrFailTheLimit) {
  const double pi = std::acos(-1.0);
  const std::vector<SequenceCase> cases = {
      {"2 a second", squareWave(2, 1.0, black, white), 2, 0, false},
      {"3 a second, the limit", squareWave(3, 1.0, black, white), 3, 0, false},
      {"4 a second", squareWave(4, 1.0, black, white), 4, 0, true},
      {"4 a second over 20 % of the screen", squareWave(4, 0.2, black, white), 0, 0, false},
      {"4 a second over 30 % of the screen", squareWave(4, 0.3, black, white), 4, 0, true},
      // Dark red on black changes luminance by 0.04 only: a red flash, no general one.
      {"red, 4 a second", squareWave(4, 1.0, black, darkRed), 0, 4, true},
      // Grey 235 to white: the darker state lies above 0.8.
      {"bright, 4 a second", squareWave(4, 1.0, Rgb{235, 235, 235}, white), 0, 0, false},
      {"slow fade, black to white and back in 4 s",
       greyRamp([](double t) { return 255 * std::fabs(std::fmod(t, 4.0) - 2.0) / 2.0; }), 0.5, 0, false},
      // Small steps a frame, each transition gathered over the frames it takes.
      {"smooth pulse, 4 a second",
       greyRamp([pi](double t) { return 127.5 - 127.5 * std::cos(2 * pi * 4 * t); }), 4, 0, true},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const flash::FlashSummary summary = check(c.picture, 4.0);
    EXPECT_EQ(flash::flashesOf(summary.mostGeneral), c.generalFlashes);
    EXPECT_EQ(flash::flashesOf(summary.mostRed), c.redFlashes);
    EXPECT_EQ(!summary.generalOver.empty() || !summary.redOver.empty(), c.passesLimit);
  }
}

TEST(FlashCheck, LevelsFollowLinearisedSrgb) {
  EXPECT_FLOAT_EQ(flash::pixelLevels(255, 255, 255).luminance, 1.0f);
  EXPECT_FLOAT_EQ(flash::pixelLevels(0, 0, 0).luminance, 0.0f);
  EXPECT_NEAR(flash::linearFromSrgb(128), 0.2159, 1e-4);  // mid grey is a fifth of white's light
  EXPECT_FLOAT_EQ(flash::pixelLevels(255, 0, 0).red, 320.0f);
  EXPECT_FLOAT_EQ(flash::pixelLevels(255, 255, 255).red, 0.0f);  // not saturated
  EXPECT_GT(flash::pixelLevels(255, 128, 0).red, 20.0f);        // in linear light, R / sum is 0.82
  EXPECT_FLOAT_EQ(flash::pixelLevels(255, 160, 0).red, 0.0f);    // orange: 0.74
}

TEST(FlashCheck, SecondsPastTheLimitJoinIntoSpans) {
  std::vector<flash::FrameSpan> spans;
  flash::addSecond(spans, 70, 0, fps, 7);
  flash::addSecond(spans, 71, 0, fps, 8);
  flash::addSecond(spans, 200, 0, fps, 7);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].first, 11);
  EXPECT_EQ(spans[0].last, 71);
  EXPECT_EQ(spans[0].mostTransitions, 8);
  EXPECT_EQ(spans[1].first, 141);
  std::vector<flash::FrameSpan> early;
  flash::addSecond(early, 10, 5, fps, 7);  // a second that starts before the first frame
  EXPECT_EQ(early.back().first, 5);
}

}  // namespace
