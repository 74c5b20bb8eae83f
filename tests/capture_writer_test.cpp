#include "app/capture_writer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/process.h"
#include "platform/program_folder.h"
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

// Every submitted frame reaches the process whole, once, in order, through 3 buffers.
TEST(CaptureWriter, WritesEveryFrameInOrder) {
  const std::string path = scratchPath("written.raw");
  platform::PipedProcess process;
  std::string error;
  ASSERT_TRUE(startCopying(process, path, &error)) << error;
  constexpr int frames = 12;
  {
    CaptureWriter writer(process, frameBytes, 3);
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
  CaptureWriter writer(process, frameBytes, 2);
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

}  // namespace
