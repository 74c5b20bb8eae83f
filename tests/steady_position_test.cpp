// The steady position over a jittery device: smooth increments, no step back, jumps where the
// device jumps, never past what the device was handed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "sound/playback_clock.h"
#include "sound/sound.h"
#include "sound/steady_position.h"

namespace platform {
namespace {

using std::chrono::microseconds;
constexpr double bytesPerMs = audioBytesPerSecond / 1000.0;  // 176.4
constexpr std::int64_t buffer = 4096;                        // 1024 frames, 23.22 ms
constexpr std::int64_t latency = 2 * buffer;
constexpr std::int64_t length = 100 * audioBytesPerSecond;

struct SimulatedRun {
  std::vector<double> errorsMs;  // |position increment - wall increment| per frame
  std::vector<double> deviceErrorsMs;  // the same for the device's own position
  long backwardSteps = 0;
  double finalGapMs = 0;         // steady - device at the end
};

// Ten seconds of a device whose callbacks each hand 23.22 ms of sound, due every 23.22 ms times
// (1 + slow) and each up to `lateMs` late, read every `frameMs` as the frame loop does.
SimulatedRun simulate(double frameMs, double lateMs, double slow) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> lateness(0.0, lateMs);
  const AudioTime start{};
  PlaybackClock device;
  SteadyPosition steady;
  device.moveTo(0, start);
  steady.reset(0, start);
  const double period = buffer / bytesPerMs * (1.0 + slow);
  long callbacks = 0;
  double nextCallback = 0;
  std::int64_t previous = 0;
  std::int64_t previousRaw = 0;
  std::int64_t position = 0;
  std::int64_t raw = 0;
  SimulatedRun run;
  for (double t = frameMs; t < 10000; t += frameMs) {
    while (nextCallback <= t) {
      device.handOut(buffer, start + microseconds(static_cast<long>(nextCallback * 1000)));
      nextCallback = static_cast<double>(++callbacks) * period + lateness(random);
    }
    const AudioTime now = start + microseconds(static_cast<long>(t * 1000));
    raw = device.audible(now, latency, length);
    position = steady.follow(raw, now, std::min(device.handed, length));
    if (position < previous) ++run.backwardSteps;
    if (t > 1000) {
      run.errorsMs.push_back(std::fabs((position - previous) / bytesPerMs - frameMs));
      run.deviceErrorsMs.push_back(std::fabs((raw - previousRaw) / bytesPerMs - frameMs));
    }
    previous = position;
    previousRaw = raw;
  }
  run.finalGapMs = (position - raw) / bytesPerMs;
  return run;
}

double percentile99(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(0.99 * static_cast<double>(values.size() - 1))];
}

TEST(SteadyPosition, JitteryCallbacksGiveSmoothIncrementsThatKeepUpWithTheDevice) {
  struct Case {
    double frameMs;
    double lateMs;         // callback lateness up to this
    double slow;           // the device's clock against the wall: 0.01 is 1 % slow
    double maxP99ErrorMs;  // per-frame increment against the wall
  };
  for (const Case& c : {Case{16.7, 0.5, 0.0, 0.2}, Case{16.7, 4.0, 0.0, 0.2},
                        Case{5.0, 2.0, 0.01, 0.1}, Case{40.0, 4.0, -0.01, 0.6}}) {
    SCOPED_TRACE(testing::Message() << c.frameMs << " ms frames, callbacks up to " << c.lateMs
                                    << " ms late, device " << c.slow * 100 << " % slow");
    const SimulatedRun run = simulate(c.frameMs, c.lateMs, c.slow);
    EXPECT_EQ(run.backwardSteps, 0);
    EXPECT_LE(percentile99(run.errorsMs), c.maxP99ErrorMs);
    EXPECT_GT(percentile99(run.deviceErrorsMs), c.maxP99ErrorMs) << "the device alone would do";
    EXPECT_LT(std::fabs(run.finalGapMs), 15.0);
  }
}

TEST(SteadyPosition, FollowsJumpsAndResetsAtOnceAndStaysBelowTheCeiling) {
  const AudioTime t0{};
  const auto at = [&](int ms) { return t0 + std::chrono::milliseconds(ms); };
  SteadyPosition steady;
  steady.reset(1000, at(0));
  EXPECT_EQ(steady.follow(1000, at(0), length), 1000);
  EXPECT_EQ(steady.follow(1000 + 1764, at(10), length), 1000 + 1764) << "on time: unchanged";
  EXPECT_EQ(steady.follow(100000, at(20), length), 100000) << "a jump beyond 100 ms: followed";
  EXPECT_EQ(steady.follow(100000, at(30), 100500), 100500) << "held at the ceiling";
  EXPECT_EQ(steady.follow(50000, at(40), length), 100500) << "a device far behind: held, not back";
  steady.reset(20000, at(50));
  EXPECT_EQ(steady.follow(20000, at(50), length), 20000) << "a seek back: there at once";
}

}  // namespace
}  // namespace platform
