// Whole frames (scene, particles, caption, copy and final pass) rendered offscreen at 320x180
// and compared with the reference pictures in tests/golden/. tools/update_golden.sh rewrites
// the references deliberately (DEMO_UPDATE_GOLDEN=1).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/demo_harness.h"
#include "support/image_compare.h"

namespace {

constexpr int width = 320;
constexpr int height = 180;
constexpr int channelTolerance = 12;          // software rasterisers differ in the last bits
constexpr double maxDifferingFraction = 0.01;  // and at a few edge pixels

// One beat in every section and every distinct step of the end.
const double goldenBeats[] = {16, 48, 80, 112, 144, 176, 208, 240,  // sections 0 to 7
                              258, 262, 266, 270, 274, 278, 282, 286, 294};

std::string referencePath(double beat) {
  char name[64];
  std::snprintf(name, sizeof name, "/tests/golden/beat_%03d.png", static_cast<int>(beat));
  return std::string(DEMO_SOURCE_DIR) + name;
}

bool updating() { return std::getenv("DEMO_UPDATE_GOLDEN") != nullptr; }

class GoldenFrames : public ::testing::Test {
 protected:
  void SetUp() override { startDemoOffscreen(width, height); }
};

TEST_F(GoldenFrames, EverySectionMatchesItsReference) {
  for (double beat : goldenBeats) {
    SCOPED_TRACE(beat);
    const RenderedFrame frame = renderBeat(beat);
    ASSERT_TRUE(frame.presented);
    const std::string path = referencePath(beat);
    if (updating()) {
      ASSERT_TRUE(writePng(path, width, height, frame.pixels)) << path;
      continue;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> reference;
    ASSERT_TRUE(readPng(path, &w, &h, &reference)) << "missing reference " << path;
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    const ImageComparison result =
        compareImages(reference, frame.pixels, width, height, channelTolerance, maxDifferingFraction);
    EXPECT_TRUE(result.match) << path << ": " << result.summary;
    if (!result.match) {
      char name[64];
      std::snprintf(name, sizeof name, "/golden_actual_%03d.png", static_cast<int>(beat));
      const std::string actual = std::string(DEMO_BINARY_DIR) + name;
      writePng(actual, width, height, frame.pixels);
      ADD_FAILURE() << "the frame as rendered: " << actual;
    }
  }
}

TEST_F(GoldenFrames, ComparisonCatchesAChangedPicture) {
  const RenderedFrame frame = renderBeat(144);
  std::vector<std::uint8_t> changed = frame.pixels;
  // A 30x30 block turned to its complement: 900 pixels, just over the 1% allowed.
  for (int y = 75; y < 105; ++y)
    for (int x = 145; x < 175; ++x)
      for (int c = 0; c < 3; ++c) changed[(y * width + x) * 3 + c] ^= 0xFF;
  EXPECT_TRUE(compareImages(frame.pixels, frame.pixels, width, height, channelTolerance, maxDifferingFraction).match);
  EXPECT_FALSE(compareImages(frame.pixels, changed, width, height, channelTolerance, maxDifferingFraction).match);
}

TEST_F(GoldenFrames, TheFrameAtTheEndIsNotPresented) {
  EXPECT_TRUE(renderBeat(303.99999999999994).presented);
  EXPECT_FALSE(renderBeat(304.0).presented);
}

TEST_F(GoldenFrames, SameBeatSamePicture) {
  const RenderedFrame first = renderBeat(200.25);
  renderBeat(31.0);
  EXPECT_EQ(first.pixels, renderBeat(200.25).pixels);
}

}  // namespace
