#include "capture/capture.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/option_parse.h"
#include "capture/capture_format.h"
#include "capture/capture_options.h"
#include "capture/capture_outcome.h"
#include "capture/capture_plan.h"
#include "capture/capture_progress.h"
#include "capture/capture_renderers.h"
#include "os/process.h"
#include "support/scratch_files.h"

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

TEST(Capture, PlanFromStartBeatToEndBeat) {
  const struct {
    double start;
    double end;
    int fps;
    std::int64_t firstFrame;
    std::int64_t frameCount;
  } cases[] = {
      {0.0, 304.0, 60, 0, 7296},     // the timeline's own end
      {0.0, 0.1, 60, 0, 3},          // beats 0, 1/24, 2/24; 3/24 = 0.125 is past the end
      {280.0, 284.0, 10, 1120, 16},  // beats 280 to 283.75 by quarters
      {280.0, 280.25, 10, 1120, 1},  // the end is the next frame's beat: not included
      {280.0, 280.1, 10, 1120, 1},
      {280.1, 280.2, 10, 1121, 0},   // no frame's beat lies between
      {296.0, 1000.0, 10, 1184, 32}, // the timeline quits at 304 before the end
      {31.9, 32.1, 30, 383, 3},      // 31.916667, 32 and 32.083333: across the section change
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.start << ", " << c.end << ") at " << c.fps << " fps");
    const CapturePlan plan = planCapture(c.start, c.fps, c.end);
    EXPECT_EQ(plan.firstFrame, c.firstFrame);
    EXPECT_EQ(plan.frameCount, c.frameCount);
    EXPECT_EQ(plan.audioStart, static_cast<double>(c.firstFrame) / c.fps);
  }
}

// Segments [a, b) and [b, c) hold together exactly the frames of [a, c), the second starting
// where the first stops, for boundaries on a frame's beat, between two frames' beats, or past
// the end.
TEST(Capture, AdjacentSegmentsHoldTheFramesOfTheirUnion) {
  for (int fps : {1, 7, 24, 30, 60, 240}) {
    const double frameBeat = captureBeat(40 * fps + 7, fps);  // 100 + 17.5 / fps: not round at 7 or 24 fps
    const double bounds[][3] = {
        {0.0, frameBeat, 304.0}, {0.0, 1.0 / 3.0, 2.0 / 3.0}, {31.99994, 32.0, 32.00003},
        {50.0, frameBeat + 1.0e-9, 290.0}, {250.0, 303.99, 400.0}};
    for (const auto& b : bounds) {
      SCOPED_TRACE(testing::Message() << fps << " fps, " << b[0] << " " << b[1] << " " << b[2]);
      const CapturePlan first = planCapture(b[0], fps, b[1]);
      const CapturePlan second = planCapture(b[1], fps, b[2]);
      const CapturePlan whole = planCapture(b[0], fps, b[2]);
      EXPECT_EQ(first.firstFrame, whole.firstFrame);
      EXPECT_EQ(second.firstFrame, first.firstFrame + first.frameCount);
      EXPECT_EQ(first.frameCount + second.frameCount, whole.frameCount);
    }
  }
}

// A frame's beat printed with 17 significant digits, as the render farm passes it, reads back
// through the command line as that very beat: --start at it begins at that frame, --end at it
// stops just before.
TEST(Capture, FrameBeatsPrintedWith17DigitsSelectTheirFrame) {
  for (int fps : {1, 7, 24, 25, 29, 30, 50, 60, 144, 240}) {
    const std::int64_t frames = planCapture(0.0, fps).frameCount;
    for (std::int64_t k = 1; k < frames; ++k) {
      char text[32];
      std::snprintf(text, sizeof text, "%.17g", captureBeat(k, fps));
      const char* args[] = {"demo", "--start", text};
      const CommandLine line = parseCommandLine(3, args, 1920, 1080);
      ASSERT_TRUE(line.valid) << text << ": " << line.error;
      ASSERT_EQ(line.startBeat, captureBeat(k, fps)) << text;
      ASSERT_EQ(planCapture(line.startBeat, fps, line.startBeat).firstFrame, k) << text;
    }
  }
}

// --print-plan's text, word for word: the capture cut at frame numbers into segments. Each line,
// as the render farm passes it to a segment (--start B --end C), reads back as a capture of
// exactly that segment's frames.
TEST(Capture, PlanTextCutsTheCaptureIntoSegments) {
  const struct {
    int fps;
    double start;
    double end;
    int segments;
    const char* text;
  } cases[] = {
      {10, 30.0, 34.0, 4, "120 4 30 31\n124 4 31 32\n128 4 32 33\n132 4 33 34\n"},
      {30, 31.9, 32.1, 2, "383 1 31.916666666666668 32\n384 2 32 32.166666666666671\n"},
      {7, 100.1, 100.9, 3,  // no more segments than frames
       "281 1 100.35714285714286 100.71428571428571\n282 1 100.71428571428571 101.07142857142858\n"},
      {24, 0.0001, 0.5, 5,
       "1 1 0.10416666666666666 0.20833333333333331\n2 1 0.20833333333333331 0.3125\n"
       "3 1 0.3125 0.41666666666666663\n4 1 0.41666666666666663 0.52083333333333337\n"},
      {29, 301.3, noEndBeat, 3,  // to the timeline's end: the last C is the beat of the frame after it
       "3496 10 301.37931034482756 302.24137931034483\n3506 10 302.24137931034483 303.10344827586209\n"
       "3516 11 303.10344827586209 304.05172413793105\n"},
      {1, 0.0, noEndBeat, 1, "0 122 0 305\n"},
      {60, 304.0, noEndBeat, 2, ""},  // at the end: no frame
      {10, 280.1, 280.2, 2, ""},      // no frame's beat in the range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.start << ", " << c.end << ") at " << c.fps << " fps in "
                                    << c.segments);
    const std::string text = capturePlanText(c.start, c.fps, c.end, c.segments);
    EXPECT_EQ(text, c.text);
    std::istringstream lines(text);
    std::int64_t first = 0;
    std::int64_t count = 0;
    std::string from;
    std::string to;
    const std::string fps = std::to_string(c.fps);
    while (lines >> first >> count >> from >> to) {
      const char* args[] = {"demo", "--fps", fps.c_str(), "--start", from.c_str(), "--end", to.c_str()};
      const CommandLine line = parseCommandLine(7, args, 1920, 1080);
      ASSERT_TRUE(line.valid) << line.error;
      const CapturePlan segment = planCapture(line.startBeat, line.fps, line.endBeat);
      EXPECT_EQ(segment.firstFrame, first) << from;
      EXPECT_EQ(segment.frameCount, count) << from;
    }
  }
}

TEST(Capture, RendererCount) {
  const struct {
    int asked;
    std::int64_t frames;
    unsigned cores;
    int expected;
  } cases[] = {
      {0, 1000, 2, 2}, {0, 1000, 16, 2}, {0, 1000, 1, 1}, {0, 1000, 0, 1},  // not asked: two on two cores
      {1, 1000, 2, 1}, {3, 1000, 1, 3}, {4, 1000, 2, 4},                   // asked
      {4, 3, 2, 3},    {0, 1, 2, 1},                                       // no more than the frames
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rendererCount(c.asked, c.frames, c.cores), c.expected)
        << c.asked << " asked, " << c.frames << " frames, " << c.cores << " cores";
  }
}

// An other renderer's command, parsed as that renderer parses it, plans the capture's very frames
// and takes its share of them: every frame rate, starts and ends on and between frames.
TEST(Capture, OtherRenderersPlanTheCapturesFrames) {
  const std::vector<std::vector<const char*>> cases = {
      {"demo", "--capture", "x.mp4"},
      {"demo", "--capture", "x.mp4", "--fps", "7", "--start", "100.1", "--end", "200.3"},
      {"demo", "--capture", "x.mp4", "--fps", "24", "--start", "0.0001", "--supersample", "3"},
      {"demo", "--capture", "x.mkv", "--fps", "240", "--res", "320", "180", "--start", "303.99"},
      {"demo", "--capture", "x.png", "--fps", "30", "--start", "96", "--end", "97"},
  };
  for (const std::vector<const char*>& c : cases) {
    const CommandLine line = parseCommandLine(static_cast<int>(c.size()), c.data(), 1920, 1080);
    ASSERT_TRUE(line.valid) << line.error;
    const CapturePlan plan = planCapture(line.startBeat, line.fps, line.endBeat);
    for (int shares = 2; shares <= maxRenderers; ++shares) {
      for (int share = 1; share < shares; ++share) {
        const std::vector<std::string> args = otherRendererArguments("/bin/demo", line, plan, share, shares);
        std::vector<const char*> argv;
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        const CommandLine other = parseCommandLine(static_cast<int>(argv.size()), argv.data(), 1920, 1080);
        SCOPED_TRACE(testing::Message() << c.size() << " arguments; " << share << "/" << shares << ", --start "
                                        << args[11]);
        ASSERT_TRUE(other.valid) << other.error;
        EXPECT_EQ(args[0], "/bin/demo");
        EXPECT_EQ(other.captureFile, "-");
        EXPECT_EQ(other.width, line.width);
        EXPECT_EQ(other.height, line.height);
        EXPECT_EQ(other.fps, line.fps);
        EXPECT_EQ(other.supersample, line.supersample);
        EXPECT_EQ(other.renderers, 1);
        EXPECT_EQ(other.share, share);
        EXPECT_EQ(other.shares, shares);
        const CapturePlan otherPlan = planCapture(other.startBeat, other.fps, other.endBeat);
        EXPECT_EQ(otherPlan.firstFrame, plan.firstFrame);
        EXPECT_EQ(otherPlan.frameCount, plan.frameCount);
      }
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
  EXPECT_EQ(after("-pix_fmt"), "bgra");  // as read back: rows bottom first, turned over by the filter
  EXPECT_EQ(after("-vf"), "vflip,scale=out_color_matrix=bt709:out_range=tv,format=yuv420p");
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

TEST(Capture, FileTypeFromTheExtension) {
  const struct {
    const char* name;
    CaptureFormat format;
  } cases[] = {
      {"out.mp4", CaptureFormat::H264Aac},
      {"OUT.MP4", CaptureFormat::H264Aac},
      {"a.b/c.Mkv", CaptureFormat::H264Aac},
      {"clip.mov", CaptureFormat::H264Aac},
      {"/tmp/x y.webm", CaptureFormat::Vp9Opus},
      {"frames_%04d.png", CaptureFormat::ImageSequence},
      {"-", CaptureFormat::RawFrames},
      {"./-", CaptureFormat::Unsupported},
      {"anim.gif", CaptureFormat::Unsupported},
      {"noextension", CaptureFormat::Unsupported},
      {"folder.mp4/noextension", CaptureFormat::Unsupported},
      {"out.mp4.part", CaptureFormat::Unsupported},
      {"out.", CaptureFormat::Unsupported},
      {"", CaptureFormat::Unsupported},
  };
  for (const auto& c : cases) EXPECT_EQ(captureFormat(c.name), c.format) << c.name;
  EXPECT_TRUE(captureFormatWritten(CaptureFormat::H264Aac));
  EXPECT_TRUE(captureFormatWritten(CaptureFormat::Vp9Opus));
  EXPECT_TRUE(captureFormatWritten(CaptureFormat::ImageSequence));
  EXPECT_TRUE(captureFormatWritten(CaptureFormat::RawFrames));
  EXPECT_FALSE(captureFormatWritten(CaptureFormat::Unsupported));
}

TEST(Capture, ImageSequenceNamesItsPicturesByFrameNumber) {
  EXPECT_EQ(imageSequencePattern("out/shot.png"), "out/shot_%05d.png");
  EXPECT_EQ(imageSequencePattern("100%.PNG"), "100%%_%05d.PNG");
  EXPECT_EQ(imageSequenceFile("out/shot.png", 1184), "out/shot_01184.png");
  EXPECT_EQ(imageSequenceFile("a.png", 123456), "a_123456.png");
  const std::vector<std::string> args = ffmpegArguments(160, 90, 10, 118.4, "mzk.mp3", "out/shot.png", {}, 1184);
  const auto after = [&](const char* option) {
    const auto it = std::find(args.begin(), args.end(), option);
    return it != args.end() && it + 1 != args.end() ? *(it + 1) : std::string("(absent)");
  };
  EXPECT_EQ(std::count(args.begin(), args.end(), "-i"), 1);  // no music
  EXPECT_EQ(after("-c:v"), "png");
  EXPECT_EQ(after("-vf"), "vflip,format=rgb24");
  EXPECT_EQ(after("-pix_fmt"), "bgra");  // the input's; the output's follows the filter
  EXPECT_EQ(*(std::find(args.rbegin(), args.rend(), "-pix_fmt") - 1), "rgb24");
  EXPECT_EQ(after("-start_number"), "1184");
  EXPECT_EQ(after("-c:a"), "(absent)");
  EXPECT_EQ(args.back(), "file:out/shot_%05d.png");
}

// --crf and --preset reach the encoder; a supersampled frame is scaled down by area to the
// output size before the colour conversion.
TEST(Capture, EncoderSettingsOfEachFileType) {
  const struct {
    const char* name;
    EncoderSettings settings;
    std::vector<std::string> expected;  // option, value, ...
  } cases[] = {
      {"a.mp4", EncoderSettings{}, {"-preset", "veryfast", "-crf", "18"}},
      {"a.mp4", EncoderSettings{0, "slow", 1}, {"-preset", "slow", "-crf", "0"}},
      {"a.mkv", EncoderSettings{51, "ultrafast", 1}, {"-preset", "ultrafast", "-crf", "51"}},
      {"a.webm", EncoderSettings{}, {"-crf", "24", "-deadline", "realtime", "-cpu-used", "8"}},
      {"a.webm", EncoderSettings{63, "superfast", 1}, {"-crf", "63", "-deadline", "realtime", "-cpu-used", "8"}},
      {"a.webm", EncoderSettings{30, "faster", 1}, {"-crf", "30", "-deadline", "good", "-cpu-used", "5"}},
      {"a.webm", EncoderSettings{-1, "veryslow", 1}, {"-crf", "24", "-deadline", "good", "-cpu-used", "0"}},
      {"a.mp4", EncoderSettings{-1, "", 2},
       {"-video_size", "320x180", "-vf",
        "vflip,scale=w=160:h=90:flags=area:out_color_matrix=bt709:out_range=tv,format=yuv420p"}},
      {"a.png", EncoderSettings{-1, "", 4},
       {"-video_size", "640x360", "-vf", "vflip,scale=w=160:h=90:flags=area,format=rgb24"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " crf " << c.settings.crf << " preset '" << c.settings.preset
                                    << "' supersample " << c.settings.supersample);
    const int n = c.settings.supersample;
    const std::vector<std::string> args = ffmpegArguments(160 * n, 90 * n, 10, 0.0, "mzk.mp3", c.name, c.settings);
    for (std::size_t k = 0; k < c.expected.size(); k += 2) {
      const auto it = std::find(args.begin(), args.end(), c.expected[k]);
      ASSERT_NE(it, args.end()) << c.expected[k];
      EXPECT_EQ(*(it + 1), c.expected[k + 1]) << c.expected[k];
    }
  }
  EXPECT_EQ(maxCrfOf(CaptureFormat::H264Aac), 51);
  EXPECT_EQ(maxCrfOf(CaptureFormat::Vp9Opus), 63);
  EXPECT_EQ(maxCrfOf(CaptureFormat::ImageSequence), -1);
}

TEST(Capture, EncoderListIsReadByExactName) {
  const std::string list =
      "Encoders:\n"
      " V..... = Video\n"
      " A..... = Audio\n"
      " ------\n"
      " V....D libx264rgb           libx264 H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10 RGB (codec h264)\n"
      " V....D libvpx-vp9           libvpx VP9 (codec vp9)\n"
      " A..X.. opus                 Opus\n";
  EXPECT_TRUE(listsEncoder(list, "libvpx-vp9"));
  EXPECT_TRUE(listsEncoder(list, "opus"));
  EXPECT_FALSE(listsEncoder(list, "libx264"));  // only libx264rgb
  EXPECT_FALSE(listsEncoder(list, "libopus"));
  EXPECT_FALSE(listsEncoder(list, "Video"));
  EXPECT_FALSE(listsEncoder(list, "="));
  EXPECT_EQ(captureEncoders(CaptureFormat::H264Aac), (std::vector<std::string>{"libx264", "aac"}));
  EXPECT_EQ(captureEncoders(CaptureFormat::Vp9Opus), (std::vector<std::string>{"libvpx-vp9", "libopus"}));
}

TEST(Capture, OutputOptionsOfEachFileType) {
  const struct {
    const char* name;
    const char* video;
    const char* audio;
    bool fastStart;
  } cases[] = {
      {"a.mp4", "libx264", "aac", true},
      {"a.MOV", "libx264", "aac", true},
      {"a.mkv", "libx264", "aac", false},
      {"a.webm", "libvpx-vp9", "libopus", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> args = ffmpegArguments(160, 90, 10, 0.0, "mzk.mp3", c.name);
    const auto after = [&](const char* option) {
      const auto it = std::find(args.begin(), args.end(), option);
      return it != args.end() && it + 1 != args.end() ? *(it + 1) : std::string("(absent)");
    };
    EXPECT_EQ(after("-c:v"), c.video);
    EXPECT_EQ(after("-c:a"), c.audio);
    EXPECT_EQ(after("-movflags"), c.fastStart ? "+faststart" : "(absent)");
    EXPECT_EQ(after("-colorspace"), "bt709");
    EXPECT_EQ(after("-color_primaries"), "bt709");
    EXPECT_EQ(after("-color_trc"), "bt709");
    EXPECT_EQ(after("-color_range"), "tv");
    EXPECT_EQ(args.back(), std::string("file:") + c.name);
  }
}

// Runs `arguments` (program looked up on PATH) and returns its standard output.
std::string outputOf(const std::vector<std::string>& arguments) {
  std::string output, error;
  const int status = platform::runForOutput(platform::findOnPath(arguments[0].c_str()), arguments, &output, &error);
  EXPECT_EQ(status, 0) << arguments[0] << " " << error;
  return output;
}

// True when the MP4/MOV file's top-level "moov" box (the index) comes before its "mdat" box.
bool indexAtTheFront(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t at = 0;
  while (at + 8 <= bytes.size()) {
    std::uint64_t size = 0;
    for (int i = 0; i < 4; ++i) size = size << 8 | static_cast<unsigned char>(bytes[at + i]);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "moov") return true;
    if (type == "mdat" || size < 8) return false;
    at += size;
  }
  return false;
}

// Frames of four flat quadrants of known colours go through ffmpegArguments as the capture
// feeds them. The file must carry the BT.709 limited-range tags, and the decoded 4:2:0 samples,
// turned back into RGB with the BT.709 limited-range formulas, must give each quadrant's colour
// within 2 code values: a BT.601 matrix or full range would miss by far more for these colours.
TEST(Capture, EncodedColoursAreBt709LimitedRangeAndTagged) {
  const std::string ffmpeg = platform::findOnPath("ffmpeg");
  if (ffmpeg.empty() || platform::findOnPath("ffprobe").empty()) GTEST_SKIP() << "ffmpeg or ffprobe not on PATH";
#ifdef SIGPIPE
  signal(SIGPIPE, SIG_IGN);
#endif
  constexpr int size = 64;  // four 32 x 32 quadrants, whole 2 x 2 chroma blocks each
  const unsigned char colours[4][3] = {{200, 40, 40}, {30, 160, 220}, {90, 200, 60}, {120, 110, 170}};
  // As the capture feeds them: B, G, R, A, rows bottom first (quadrant row y / 32 from the top).
  std::string frame(size * size * 4, '\xff');
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const unsigned char* rgb = colours[(y / 32) * 2 + x / 32];
      for (int k = 0; k < 3; ++k) frame[((size - 1 - y) * size + x) * 4 + 2 - k] = static_cast<char>(rgb[k]);
    }
  }
  const struct {
    const char* extension;
    const char* videoCodec;
    const char* audioCodec;
  } cases[] = {
      {".mp4", "h264", "aac"}, {".mov", "h264", "aac"}, {".mkv", "h264", "aac"}, {".webm", "vp9", "opus"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    const std::string path = scratchPath(std::string("flat") + c.extension);
    platform::PipedProcess encoder;
    std::string error;
    ASSERT_TRUE(encoder.start(ffmpeg, ffmpegArguments(size, size, 10, 100.0, DEMO_SOURCE_DIR "/data/mzk.mp3", path),
                              &error))
        << error;
    for (int n = 0; n < 10; ++n) ASSERT_TRUE(encoder.write(frame.data(), frame.size()));
    ASSERT_EQ(encoder.finish(), 0);

    const std::string video = outputOf({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                        "stream=codec_name,pix_fmt,color_space,color_primaries,color_transfer,color_range",
                                        "-of", "default=noprint_wrappers=1", path});
    for (const std::string& expected :
         {std::string("codec_name=") + c.videoCodec, std::string("pix_fmt=yuv420p"), std::string("color_space=bt709"),
          std::string("color_primaries=bt709"), std::string("color_transfer=bt709"), std::string("color_range=tv")}) {
      EXPECT_NE(video.find(expected + "\n"), std::string::npos) << expected << " not in:\n" << video;
    }
    const std::string audio = outputOf({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                        "stream=codec_name", "-of", "default=noprint_wrappers=1", path});
    EXPECT_EQ(audio, std::string("codec_name=") + c.audioCodec + "\n");
    if (std::string(c.extension) != ".mkv" && std::string(c.extension) != ".webm") {
      EXPECT_TRUE(indexAtTheFront(path)) << "no fast start: the index follows the media data";
    }

    // The first frame's samples as stored, 4:2:0 planar: Y, then U and V at half size.
    const std::string yuv = outputOf({"ffmpeg", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo",
                                      "-pix_fmt", "yuv420p", "pipe:1"});
    ASSERT_EQ(yuv.size(), static_cast<std::size_t>(size * size * 3 / 2));
    const auto sample = [&](std::size_t at) { return static_cast<unsigned char>(yuv[at]); };
    for (int q = 0; q < 4; ++q) {
      const int cx = (q % 2) * 32 + 16;
      const int cy = (q / 2) * 32 + 16;
      const double luma = (sample(cy * size + cx) - 16) / 219.0;
      const std::size_t chroma = static_cast<std::size_t>((cy / 2) * (size / 2) + cx / 2);
      const double cb = (sample(size * size + chroma) - 128) / 224.0;
      const double cr = (sample(size * size * 5 / 4 + chroma) - 128) / 224.0;
      const double rgb[3] = {luma + 1.5748 * cr, luma - 0.187324 * cb - 0.468124 * cr, luma + 1.8556 * cb};
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(rgb[k] * 255.0, colours[q][k], 2.0) << "quadrant " << q << " channel " << k;
      }
    }
  }
}

// Each way a capture ends, with what is decided first when several hold: its message, whether
// the file this run made is removed, and its exit code; a share says only that it was stopped
// before its first frame.
TEST(Capture, OutcomeMessageRemovalAndExitCode) {
  struct Case {
    const char* what;
    CaptureFormat format;
    bool share;
    bool interrupted;
    bool outputGone;
    int encoderStatus;
    std::int64_t written;
    int failedRenderer;  // 1: renderer 2 of 2, exit code 137
    const char* message; // after "capture: "; "" for none
    bool removed;
    int exitCode;
  };
  const CaptureFormat video = CaptureFormat::H264Aac;
  const CaptureFormat raw = CaptureFormat::RawFrames;
  const Case cases[] = {
      {"finished", video, false, false, false, 0, 16, 0, "wrote clip.mp4: 16 frames, 1.60 s at 10 fps", false, 0},
      {"stopped early", video, false, true, false, 0, 5, 0, "stopped early, wrote clip.mp4: 5 frames, 0.50 s at 10 fps",
       false, 130},
      {"stopped first, whatever else", video, false, true, true, 1, 0, 1,
       "stopped before the first frame; clip.mp4 not written", true, 130},
      {"renderer ended, then encoder", video, false, false, true, 1, 7, 1,
       "renderer 2 of 2 (frames 385, 387, ...) ended before frame 391 (exit code 137); see its message above, or "
       "capture with --renderers 1",
       true, 5},
      {"encoder gone", video, false, false, true, 0, 4, 0,
       "ffmpeg failed (exit code 0; frames written: 4); see its message above", true, 5},
      {"encoder failed after a stop", video, false, true, false, 1, 4, 0,
       "ffmpeg failed (exit code 1; frames written: 4); see its message above", true, 5},
      {"pictures", CaptureFormat::ImageSequence, false, false, false, 0, 16, 0,
       "wrote clip_00384.png to clip_00399.png: 16 frames, 1.60 s at 10 fps", false, 0},
      {"raw finished", raw, false, false, false, 0, 16, 0, "wrote standard output: 16 frames, 1.60 s at 10 fps", false,
       0},
      {"standard output closed", raw, false, false, true, 0, 4, 0, "standard output was closed after 4 frames", false,
       5},
      {"share finished", raw, true, false, false, 0, 8, 0, "", false, 0},
      {"share stopped", raw, true, true, false, 0, 3, 0, "", false, 130},
      {"share closed", raw, true, false, true, 0, 3, 0, "", false, 5},
      {"share stopped first", raw, true, true, false, 0, 0, 0, "stopped before the first frame; - not written", false,
       130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaptureEnd end;
    end.format = c.format;
    end.name = c.format == raw ? "-" : c.format == video ? "clip.mp4" : "clip.png";
    end.firstFrame = 384;
    end.renderers = c.failedRenderer > 0 ? 2 : 1;
    end.fps = 10;
    end.interrupted = c.interrupted;
    end.outputGone = c.outputGone;
    end.encoderStatus = c.encoderStatus;
    end.written = c.written;
    end.failedRenderer = c.failedRenderer;
    end.failedRendererStatus = 137;
    // A file this run made: ffmpeg found nothing there.
    const std::string path = c.format == raw ? "-" : scratchPath("outcome.mp4");
    std::filesystem::remove(path);
    const OutputBefore before = c.format == raw ? OutputBefore{} : lookAtOutput(path);
    if (c.format != raw) writeScratchFile("outcome.mp4", "frames");

    testing::internal::CaptureStderr();
    const int exitCode = endCapture(end, c.share, path, before);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, c.exitCode);
    std::string expected = c.removed ? "capture: removed the unfinished " + path + "\n" : "";
    if (*c.message) expected += std::string("capture: ") + c.message + "\n";
    EXPECT_EQ(said, expected);
    if (c.format == video) {
      EXPECT_EQ(std::filesystem::exists(path), !c.removed);
    }
  }
}

TEST(Capture, ProgressLine) {
  EXPECT_EQ(progressLine(0, 96, 0.0), "frame 0/96 [........................]   0.0%    0.0 fps  ?:?? left");
  EXPECT_EQ(progressLine(48, 96, 2.0), "frame 48/96 [############............]  50.0%   24.0 fps  0:02 left");
  EXPECT_EQ(progressLine(3648, 3648, 608.0), "frame 3648/3648 [########################] 100.0%    6.0 fps  0:00 left");
}

}  // namespace
