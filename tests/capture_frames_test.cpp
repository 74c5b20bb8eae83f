// The capture's frames are the program's frames. Real frames, one per section, read back the
// way the capture reads them (pixel buffer objects, BGRA, rows bottom first, two in flight)
// hold the same RGB values as the plain read-back of the same beat; pushed through the
// capture's ffmpeg filter they give the same 4:2:0 samples as the earlier conversion of RGB24
// rows top first (the file's pictures before encoding), and the same RGB in an image sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "capture/frame_readback.h"
#include "os/process.h"
#include "show/app_window.h"
#include "show/frame.h"
#include "show/globals.h"
#include "support/demo_harness.h"
#include "support/scratch_files.h"
#include "window/window.h"

namespace {

constexpr int width = 320;
constexpr int height = 180;
const double beats[] = {20, 48, 80, 144, 176, 208, 262, 290};  // one per section, captions included

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs ffmpeg with `arguments` after "ffmpeg"; its standard output.
std::string ffmpegOutput(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"ffmpeg", "-v", "error"});
  std::string output, error;
  const int status = platform::runForOutput(platform::findOnPath("ffmpeg"), arguments, &output, &error);
  EXPECT_EQ(status, 0) << error;
  return output;
}

// The value after `option` in the capture's ffmpeg command for `output`.
std::string captureOption(const std::string& output, const char* option) {
  const std::vector<std::string> args = ffmpegArguments(width, height, 10, 0.0, "mzk.mp3", output);
  const auto at = std::find(args.begin(), args.end(), option);
  return at != args.end() && at + 1 != args.end() ? *(at + 1) : "";
}

class CaptureFrames : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    startDemoOffscreen(width, height);
    for (double beat : beats) rgbTopFirst += toString(renderBeat(beat).pixels);
    // As the capture does it: frame k is taken while frame k + 1 is drawn.
    FrameReadback readback(width, height, 2);
    const platform::ObservedPresents observed(appWindow->window, &readback);
    std::vector<std::uint8_t> frame(readback.frameBytes());
    for (double beat : beats) {
      drawFrameAt(beat);
      if (readback.presented() - readback.taken() == 2) {
        readback.take(frame.data());
        bgraBottomFirst += toString(frame);
      }
    }
    while (readback.taken() < readback.presented()) {
      readback.take(frame.data());
      bgraBottomFirst += toString(frame);
    }
    platform::Message message;
    while (platform::peekMessage(message)) {
    }
  }
  static std::string toString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

  static std::string rgbTopFirst;      // the plain read-back of every beat
  static std::string bgraBottomFirst;  // the capture's read-back of every beat
};
std::string CaptureFrames::rgbTopFirst;
std::string CaptureFrames::bgraBottomFirst;

TEST_F(CaptureFrames, ReadBackHoldsTheSameRgbValues) {
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  ASSERT_EQ(rgbTopFirst.size(), std::size(beats) * pixels * 3);
  ASSERT_EQ(bgraBottomFirst.size(), std::size(beats) * pixels * 4);
  std::size_t differing = 0;
  for (std::size_t f = 0; f < std::size(beats); ++f) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t top = (f * pixels + static_cast<std::size_t>(y) * width + x) * 3;
        const std::size_t bottom = (f * pixels + static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        for (int c = 0; c < 3; ++c) differing += rgbTopFirst[top + c] != bgraBottomFirst[bottom + 2 - c];
      }
    }
  }
  EXPECT_EQ(differing, 0u);
}

TEST_F(CaptureFrames, EncoderSeesTheSameYuvAsFromRgbRowsTopFirst) {
  if (platform::findOnPath("ffmpeg").empty()) GTEST_SKIP() << "ffmpeg not on PATH";
  const std::string rgbPath = writeScratchFile("frames.rgb", rgbTopFirst);
  const std::string bgraPath = writeScratchFile("frames.bgra", bgraBottomFirst);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  for (const char* output : {"a.mp4", "a.webm"}) {
    SCOPED_TRACE(output);
    const std::string filter = captureOption(output, "-vf");
    ASSERT_EQ(filter.rfind("vflip,", 0), 0u) << filter;
    const std::string reference = ffmpegOutput(
        {"-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size", size, "-i", rgbPath, "-vf",
         "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p", "-f", "rawvideo", "-pix_fmt", "yuv420p", "pipe:1"});
    const std::string captured = ffmpegOutput({"-f", "rawvideo", "-pix_fmt", captureOption(output, "-pix_fmt"),
                                               "-video_size", size, "-i", bgraPath, "-vf", filter, "-f", "rawvideo",
                                               "-pix_fmt", "yuv420p", "pipe:1"});
    ASSERT_EQ(reference.size(), std::size(beats) * width * height * 3 / 2);
    EXPECT_TRUE(reference == captured) << "the 4:2:0 samples differ";
  }
}

TEST_F(CaptureFrames, ImageSequenceHoldsTheRenderedRgb) {
  if (platform::findOnPath("ffmpeg").empty()) GTEST_SKIP() << "ffmpeg not on PATH";
  const std::string bgraPath = writeScratchFile("frames.bgra", bgraBottomFirst);
  const std::string shot = scratchPath("shot.png");
  std::vector<std::string> args = ffmpegArguments(width, height, 10, 0.0, "mzk.mp3", shot, {}, 500);
  args.erase(args.begin());
  std::replace(args.begin(), args.end(), std::string("pipe:0"), bgraPath);
  ffmpegOutput(args);
  for (std::size_t f = 0; f < std::size(beats); ++f) {
    const std::string picture = imageSequenceFile(shot, 500 + static_cast<std::int64_t>(f));
    SCOPED_TRACE(picture);
    const std::string rgb = ffmpegOutput({"-i", picture, "-f", "rawvideo", "-pix_fmt", "rgb24", "pipe:1"});
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    EXPECT_TRUE(rgb == rgbTopFirst.substr(f * bytes, bytes)) << "the picture differs from the rendered frame";
  }
  EXPECT_FALSE(readFile(imageSequenceFile(shot, 500 + static_cast<std::int64_t>(std::size(beats)))).size() > 0);
}

}  // namespace
