// The playback clock: interpolation between device callbacks and its clamps, and the silent
// wall clock, replayed as steps on a fake time line; and the latency taken from a sound server's
// report.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "sound/playback_clock.h"
#include "sound/server_latency.h"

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

// A report of 200 ms, asked at 0: (200 ms + (the query's midpoint - the last fill)) x 44100
// frames a second, 4 bytes a frame; -1 when the server may or may not have had the last fill.
TEST(ServerLatency, ReportCountsFromTheLastFillUnlessOneMayStillHaveBeenOnItsWay) {
  struct Case {
    const char* what;
    int lastFillUs;  // relative to the query; INT32_MIN: no fill yet
    int answeredUs;
    std::int64_t bytes;
  };
  const Case cases[] = {
      {"fill 10 ms before, answer after 1 ms: 210.5 ms", -10000, 1000, 9283 * 4},
      {"fill exactly 2 ms before: 202.5 ms", -2000, 1000, 8930 * 4},
      {"a slow answer counts to its midpoint: 220 ms", -10000, 20000, 9702 * 4},
      {"fill just under 2 ms before", -1999, 1000, -1},
      {"fill between the query and its answer", 300, 1000, -1},
      {"no fill yet", INT32_MIN, 1000, -1},
  };
  const AudioTime asked = AudioTime{} + std::chrono::seconds(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AudioTime lastFill = c.lastFillUs == INT32_MIN ? AudioTime{} : asked + std::chrono::microseconds(c.lastFillUs);
    EXPECT_EQ(serverLatencyBytes(200000, asked, asked + std::chrono::microseconds(c.answeredUs), lastFill), c.bytes);
  }
}

}  // namespace
}  // namespace platform
