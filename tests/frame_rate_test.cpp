#include "show/frame_rate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::uint32_t fakeNow = 0;
std::uint32_t readFake() { return fakeNow; }

struct Case {
  const char* name;
  std::uint32_t start;         // tick of the first call
  std::uint32_t stepMs;        // ticks between frames
  int frames;                  // frames to count
  std::vector<int> shown;      // counts written to the title, in order
};

TEST(FrameRate, TitleCountsOverAFakeTickSource) {
  const Case cases[] = {
      // 16 ms a frame: the first interval over 1000 ms ends 1008 ms after the first call, on
      // its 64th frame; the next one counts the 63 frames after the update.
      {"steady 16 ms", 5000, 16, 130, {64, 63}},
      {"1000 ms exactly does not count", 0, 500, 7, {4, 3}},
      {"across the 32-bit wrap", 0xFFFFFF00u, 16, 130, {64, 63}},
      {"slow frames", 0, 2000, 3, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameRateCounter counter;
    fakeNow = c.start;
    std::vector<int> shown;
    for (int frame = 0; frame < c.frames; ++frame) {
      if (frame > 0) fakeNow += c.stepMs;
      std::int32_t count = 0;
      if (counter.countFrame(readFake, &count)) shown.push_back(count);
    }
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
