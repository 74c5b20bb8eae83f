#include "capture/capture_writer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "os/process.h"
#include "os/program_folder.h"
#include "support/scratch_files.h"

namespace {

constexpr std::size_t frameBytes = 1 << 20;  // far more than a pipe holds

// Children of the two kinds the writer meets: one that copies its input to `path`, and one that
// reads nothing and ends. On Windows they are the test build's stand-in encoder and argument
// echo (beside this program), elsewhere cat and true.
bool startCopying(platform::PipedProcess& process, const std::string& path, std::string* error) {
#ifdef _WIN32
  const std::string standIn = platform::programFolder() + "\\..\\raw_encoder\\ffmpeg.exe";
  return process.start(standIn, {"ffmpeg", "file:" + path}, error);
#else
  return process.start(platform::findOnPath("sh"), {"sh", "-c", "exec cat > \"$0\"", path}, error);
#endif
}

bool startNotReading(platform::PipedProcess& process, std::string* error) {
#ifdef _WIN32
  return process.start(platform::programFolder() + "\\argument_echo.exe", {"argument_echo"}, error);
#else
  signal(SIGPIPE, SIG_IGN);
  return process.start(platform::findOnPath("true"), {"true"}, error);
#endif
}

CaptureWriter::Sink into(platform::PipedProcess& process) {
  return [&process](const void* frame, std::size_t bytes) { return process.write(frame, bytes); };
}

// Every submitted frame reaches the process whole, once, in order, through 3 buffers.
TEST(CaptureWriter, WritesEveryFrameInOrder) {
  const std::string path = scratchPath("written.raw");
  platform::PipedProcess process;
  std::string error;
  ASSERT_TRUE(startCopying(process, path, &error)) << error;
  constexpr int frames = 12;
  {
    CaptureWriter writer(into(process), frameBytes, 3);
    for (int n = 0; n < frames; ++n) {
      std::uint8_t* slot = writer.acquire();
      ASSERT_NE(slot, nullptr);
      std::memset(slot, 'a' + n, frameBytes);
      writer.submit();
    }
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(writer.written(), frames);
  }
  ASSERT_EQ(process.finish(), 0);
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), frames * frameBytes);
  for (int n = 0; n < frames; ++n) {
    EXPECT_EQ(bytes.compare(n * frameBytes, frameBytes, std::string(frameBytes, static_cast<char>('a' + n))), 0)
        << "frame " << n;
  }
}

// A process that reads nothing: the writer stops at the first frame, says so, and its thread
// ends; nothing counts as written.
TEST(CaptureWriter, StopsWhenTheEncoderNoLongerReads) {
  platform::PipedProcess process;
  std::string error;
  ASSERT_TRUE(startNotReading(process, &error)) << error;
  CaptureWriter writer(into(process), frameBytes, 2);
  int submitted = 0;
  while (submitted < 100) {
    std::uint8_t* slot = writer.acquire();
    if (!slot) break;
    writer.submit();
    ++submitted;
  }
  EXPECT_LT(submitted, 100);
  EXPECT_TRUE(writer.failed());
  EXPECT_FALSE(writer.finish());
  EXPECT_EQ(writer.written(), 0);
  EXPECT_EQ(writer.acquire(), nullptr);
  EXPECT_EQ(process.finish(), 0);
}

// Frames dealt round three renderers, kept in memory: each frame is filled with one letter, 'a'
// for the first frame written. have[r] frames are ready at other renderer r.
struct DealtCapture {
  std::string written;
  int have[3] = {0, 1000, 1000};

  CaptureWriter::Sink sink() {
    return [this](const void* frame, std::size_t bytes) {
      written.append(static_cast<const char*>(frame), bytes);
      return true;
    };
  }
  // Renderer r (1 or 2) of 3 draws frames r, r + 3, r + 6, ...
  CaptureWriter::Source renderer(int r) {
    return [this, r, next = r](void* frame, std::size_t bytes) mutable {
      if ((next - r) / 3 >= have[r]) return false;
      std::memset(frame, 'a' + next, bytes);
      next += 3;
      return true;
    };
  }
  std::string letters(std::size_t bytes) const {
    std::string out;
    for (std::size_t at = 0; at < written.size(); at += bytes) out += written[at];
    return out;
  }
};

// Dealt round, in order, up to the total; a stop after the queue's last frame still takes the
// other renderers' frames up to the queue's next turn; a renderer that runs dry stops the writer
// and is named.
TEST(CaptureWriter, DealsFramesRoundTheRenderers) {
  constexpr std::size_t bytes = 4096;
  struct Case {
    const char* name;
    int submitted;    // frames of the queue's own: 'a', 'd', 'g', ...
    std::int64_t total;
    int have1;  // frames renderer 1 has: 'b', 'e', ...
    int have2;  // and renderer 2: 'c', 'f', ...
    const char* expected;
    bool ok;
    int failedRenderer;
  };
  const Case cases[] = {
      {"whole, ending on the queue's turn", 3, 7, 1000, 1000, "abcdefg", true, -1},
      {"whole, ending on another's turn", 3, 8, 1000, 1000, "abcdefgh", true, -1},
      {"stopped early", 2, -1, 1000, 1000, "abcdef", true, -1},
      {"no frame of the queue's", 0, -1, 1000, 1000, "", true, -1},
      {"renderer 1 runs dry", 3, 9, 2, 1000, "abcdefg", false, 1},
      {"renderer 2 never starts", 3, 9, 1000, 0, "ab", false, 2},
  };
  for (const Case& c : cases) {
    DealtCapture capture;
    capture.have[1] = c.have1;
    capture.have[2] = c.have2;
    CaptureWriter writer(capture.sink(), bytes, 2, {capture.renderer(1), capture.renderer(2)}, c.total);
    for (int n = 0; n < c.submitted; ++n) {
      std::uint8_t* slot = writer.acquire();
      if (!slot) break;
      std::memset(slot, 'a' + 3 * n, bytes);
      writer.submit();
    }
    EXPECT_EQ(writer.finish(), c.ok) << c.name;
    EXPECT_EQ(capture.letters(bytes), c.expected) << c.name;
    EXPECT_EQ(writer.written(), static_cast<std::int64_t>(std::strlen(c.expected))) << c.name;
    EXPECT_EQ(writer.failedRenderer(), c.failedRenderer) << c.name;
  }
}

}  // namespace
