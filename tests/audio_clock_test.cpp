// The playback clock: interpolation between device callbacks and its clamps, and the silent
// wall clock, replayed as steps on a fake time line.
#include <gtest/gtest.h>

#include <vector>

#include "platform/playback_clock.h"

namespace platform {
namespace {

enum class Step { MoveTo, HandOut, Audible, WallClock };

struct ClockStep {
  const char* what;
  Step step;
  int ms;                // time of the step, milliseconds after the start
  std::int64_t bytes;    // MoveTo, HandOut: the argument; Audible, WallClock: expected result
};

constexpr std::int64_t latency = 8192;   // two 1024-frame buffers
constexpr std::int64_t length = 100000;  // bytes

void replay(const std::vector<ClockStep>& steps) {
  const AudioTime start{};
  PlaybackClock clock;
  for (const ClockStep& s : steps) {
    SCOPED_TRACE(s.what);
    const AudioTime now = start + std::chrono::milliseconds(s.ms);
    switch (s.step) {
      case Step::MoveTo: clock.moveTo(s.bytes, now); break;
      case Step::HandOut: clock.handOut(s.bytes, now); break;
      case Step::Audible: EXPECT_EQ(clock.audible(now, latency, length), s.bytes); break;
      case Step::WallClock: EXPECT_EQ(clock.wallClock(now, length), s.bytes); break;
    }
  }
}

// 10 ms = 1764 bytes.
TEST(PlaybackClock, AudiblePositionFollowsTheDeviceWithinItsClamps) {
  replay({
      {"start at a seek target", Step::MoveTo, 0, 40000},
      {"nothing heard yet: held at the target", Step::Audible, 10, 40000},
      {"first buffer", Step::HandOut, 20, 4096},
      {"second buffer", Step::HandOut, 20, 4096},
      {"handed - latency", Step::Audible, 20, 40000},
      {"+ 10 ms", Step::Audible, 30, 40000 + 1764},
      {"+ 40 ms", Step::Audible, 60, 40000 + 7056},
      {"no further than handed out (late callback)", Step::Audible, 200, 48192},
      {"callback: handed - latency is behind", Step::HandOut, 210, 4096},
      {"never backwards", Step::Audible, 210, 48192},
      {"catching up", Step::Audible, 250, 44096 + 7056},
      {"buffers past the end", Step::HandOut, 260, 60000},
      {"stops at the length", Step::Audible, 400, length},
      {"stays there", Step::Audible, 900, length},
      {"seek back", Step::MoveTo, 1000, 8000},
      {"seek target, not the old position", Step::Audible, 1000, 8000},
  });
}

TEST(PlaybackClock, WallClockRunsAt176400BytesASecondUpToTheEnd) {
  replay({
      {"start", Step::MoveTo, 0, 0},
      {"at once", Step::WallClock, 0, 0},
      {"10 ms", Step::WallClock, 10, 1764},
      {"500 ms", Step::WallClock, 500, 88200},
      {"past the end", Step::WallClock, 800, length},
      {"seek", Step::MoveTo, 1000, 50000},
      {"from the seek", Step::WallClock, 1100, 50000 + 17640},
      {"long after", Step::WallClock, 100000000, length},
  });
}

}  // namespace
}  // namespace platform
