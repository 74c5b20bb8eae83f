#include "app/capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(Capture, PlanFromStartBeatToTheEnd) {
  const struct {
    double start;
    int fps;
    std::int64_t firstFrame;
    std::int64_t frameCount;
    double audioStart;  // s
  } cases[] = {
      {0.0, 60, 0, 7296, 0.0},      // 121.6 s
      {0.0, 30, 0, 3648, 0.0},
      {0.0, 7, 0, 852, 0.0},        // 851 x 2.5 / 7 = 303.93 is the last beat before 304
      {280.0, 10, 1120, 96, 112.0},
      {300.1, 30, 3602, 46, 3602.0 / 30},  // the first frame at or after the start
      {303.9, 1, 122, 0, 122.0},    // 302.5 < 303.9, and 305 is past the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " at " << c.fps << " fps");
    const CapturePlan plan = planCapture(c.start, c.fps);
    EXPECT_EQ(plan.firstFrame, c.firstFrame);
    EXPECT_EQ(plan.frameCount, c.frameCount);
    EXPECT_EQ(plan.audioStart, c.audioStart);
  }
}

TEST(Capture, FirstFrameIsTheFirstAtOrAfterTheStart) {
  for (int fps : {1, 7, 24, 30, 60, 240}) {
    for (double start : {0.1, 1.0, 31.99994, 32.0, 100.5, 255.999}) {
      const CapturePlan plan = planCapture(start, fps);
      EXPECT_GE(captureBeat(plan.firstFrame, fps), start) << fps << " " << start;
      EXPECT_LT(captureBeat(plan.firstFrame - 1, fps), start) << fps << " " << start;
    }
  }
}

TEST(Capture, FfmpegReadsRawFramesAndTheMusicFromTheStart) {
  const std::vector<std::string> args = ffmpegArguments(160, 90, 10, 112.0, "mzk.mp3", "-out.mp4");
  const auto after = [&](const char* option) {
    const auto it = std::find(args.begin(), args.end(), option);
    return it != args.end() && it + 1 != args.end() ? *(it + 1) : std::string("(absent)");
  };
  EXPECT_EQ(args.front(), "ffmpeg");
  EXPECT_EQ(after("-f"), "rawvideo");
  EXPECT_EQ(after("-video_size"), "160x90");
  EXPECT_EQ(after("-framerate"), "10");
  EXPECT_EQ(after("-ss"), "112.000000");
  EXPECT_EQ(after("-c:v"), "libx264");
  EXPECT_EQ(after("-c:a"), "aac");
  EXPECT_NE(std::find(args.begin(), args.end(), "-shortest"), args.end());
  // The raw frames come first, the music second; the output name cannot read as an option.
  const auto firstInput = std::find(args.begin(), args.end(), "-i");
  ASSERT_NE(firstInput, args.end());
  EXPECT_EQ(*(firstInput + 1), "pipe:0");
  EXPECT_EQ(*(std::find(firstInput + 1, args.end(), "-i") + 1), "file:mzk.mp3");
  EXPECT_EQ(args.back(), "file:-out.mp4");
}

TEST(Capture, ProgressLine) {
  EXPECT_EQ(progressLine(0, 96, 0.0), "frame 0/96 [........................]   0.0%    0.0 fps  ?:?? left");
  EXPECT_EQ(progressLine(48, 96, 2.0), "frame 48/96 [############............]  50.0%   24.0 fps  0:02 left");
  EXPECT_EQ(progressLine(3648, 3648, 608.0), "frame 3648/3648 [########################] 100.0%    6.0 fps  0:00 left");
}

}  // namespace
