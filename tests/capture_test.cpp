#include "app/capture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/capture_encoder.h"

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

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/capture_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  void writeFile(const std::string& name, const std::string& text, mode_t mode) {
    std::ofstream(dir + "/" + name) << text;
    chmod((dir + "/" + name).c_str(), mode);
  }
  std::string dir;
};

TEST_F(ScratchDir, FindOnPathTakesTheFirstExecutable) {
  ASSERT_EQ(mkdir((dir + "/a").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir + "/b").c_str(), 0755), 0);
  writeFile("a/tool", "#!/bin/sh\n", 0644);  // not executable: skipped
  writeFile("b/tool", "#!/bin/sh\n", 0755);
  ASSERT_EQ(mkdir((dir + "/a/dir-tool").c_str(), 0755), 0);  // a directory: skipped

  const char* saved = std::getenv("PATH");
  const std::string savedPath = saved ? saved : "";
  setenv("PATH", (dir + "/a:" + dir + "/b").c_str(), 1);
  EXPECT_EQ(findOnPath("tool"), dir + "/b/tool");
  EXPECT_EQ(findOnPath("dir-tool"), "");
  EXPECT_EQ(findOnPath("no-such-tool"), "");
  setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(ScratchDir, EncoderReceivesEveryByteAndReportsItsExit) {
  signal(SIGPIPE, SIG_IGN);
  const std::string out = dir + "/received";
  std::string data(3 << 20, '\0');  // larger than a pipe's buffer
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);

  EncoderProcess copier;
  std::string error;
  ASSERT_TRUE(copier.start("/bin/sh", {"sh", "-c", "cat > \"$0\"; exit 3", out}, &error)) << error;
  EXPECT_TRUE(copier.write(data.data(), data.size()));
  EXPECT_EQ(copier.finish(), 3);
  std::ifstream file(out, std::ios::binary);
  const std::string received((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(received == data) << received.size() << " bytes of " << data.size();
}

TEST(Encoder, WriteFailsOnceTheProcessStopsReading) {
  signal(SIGPIPE, SIG_IGN);
  EncoderProcess quitter;
  std::string error;
  ASSERT_TRUE(quitter.start("/bin/sh", {"sh", "-c", "exit 0"}, &error)) << error;
  const std::string data(1 << 20, 'x');
  bool failed = false;
  for (int i = 0; i < 50 && !failed; ++i) failed = !quitter.write(data.data(), data.size());
  EXPECT_TRUE(failed);
  EXPECT_EQ(quitter.finish(), 0);
}

TEST(Encoder, MissingProgramIsNamed) {
  EncoderProcess missing;
  std::string error;
  EXPECT_FALSE(missing.start("/nonexistent/ffmpeg", {"ffmpeg"}, &error));
  EXPECT_NE(error.find("/nonexistent/ffmpeg"), std::string::npos) << error;
  EXPECT_EQ(missing.finish(), -1);
}

}  // namespace
