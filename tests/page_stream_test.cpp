// A page's music clock from the click on: it moves at once on the steady clock, the track joins
// where the clock is once the audio context has settled, and a context that never runs leaves
// it on the steady clock, said once. The browser's audio is played by hand: the wall clock, the
// context's state and its heard time are set by each step of a script.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sound/page_stream.h"
#include "sound/units.h"

namespace platform {
namespace {

constexpr double never = std::numeric_limits<double>::infinity();
constexpr std::int64_t second = audioBytesPerSecond;
constexpr std::int64_t length = 200 * second;

class HandAudio final : public PageAudio {
 public:
  double wall = 0;
  double heard = 0;
  State now;
  std::vector<double> starts;  // the offsets the track was started at
  int stops = 0;
  double playAskedAt = never;  // wall time of the page's first request to play
  double resumedAt = never;

  double startTrack(double offset) override {
    starts.push_back(offset);
    return heard;
  }
  void stopTrack() override { ++stops; }
  double heardTime() override { return heard; }
  State state() override {
    State state = now;
    state.sincePlay = std::isfinite(playAskedAt) ? wall - playAskedAt : never;
    state.sinceResume = std::isfinite(resumedAt) ? wall - resumedAt : never;
    return state;
  }
  double wallSeconds() override { return wall; }

  void click() { playAskedAt = resumedAt = wall; }
  void runs(bool settled) { now = State{true, settled, "running"}; }
};

const PageAudio::State suspended{false, false, "suspended"};

// Bytes as seconds, to the millisecond, for readable expectations.
double seconds(std::int64_t bytes) { return std::round(static_cast<double>(bytes) / second * 1000) / 1000; }

// One step of a script: the wall clock reaches `wall` with the context as `state` and its heard
// time at `heard`; then the position is read. `click` is the page's click at that moment.
struct Step {
  double wall;
  bool click;
  PageAudio::State state;
  double heard;
  double position;  // seconds expected
  bool joined;      // the position follows the heard time
};

struct Script {
  const char* name;
  std::vector<Step> steps;
  std::vector<double> starts;  // the track's starts, seconds
  bool held;                   // still held at the end
  int notices;                 // "playing on a silent clock"
};

TEST(PageStream, MovesFromTheClickAndJoinsTheTrackWhereTheClockIs) {
  const PageAudio::State running{true, false, "running"};
  const PageAudio::State settled{true, true, "running"};
  const std::vector<Script> scripts = {
      {"waits for the click, moves at once, joins without a step",
       {{1, false, suspended, 0, 100, false},
        {5, true, suspended, 0, 100, false},
        {5.1, false, suspended, 0, 100.1, false},
        {5.2, false, running, 0, 100.2, false},
        {5.5, false, settled, 0.25, 100.5, true},
        {5.6, false, settled, 0.35, 100.6, true},
        {6.5, false, settled, 1.25, 101.5, true}},
       {100.5}, true, 0},
      {"a heard time that lags after the join holds the picture, never steps it back",
       {{5, true, suspended, 0, 100, false},
        {5.4, false, settled, 0.30, 100.4, true},
        {5.45, false, settled, 0.29, 100.4, true},
        {5.5, false, settled, 0.35, 100.45, true}},
       {100.4}, true, 0},
      {"a context that never runs: on the steady clock, given up after the still time, said once",
       {{5, true, suspended, 0, 100, false},
        {6.9, false, suspended, 0, 101.9, false},
        {7.0, false, suspended, 0, 102, false},
        {9.0, false, suspended, 0, 104, false},
        {9.5, false, settled, 1, 104.5, false}},
       {}, false, 1},
      {"joined, then suspended and still: back on the steady clock where it stood",
       {{5, true, suspended, 0, 100, false},
        {5.5, false, settled, 0.2, 100.5, true},
        {6.0, false, settled, 0.7, 101, true},
        {6.5, false, suspended, 0.7, 101, true},
        {8.0, false, suspended, 0.7, 101, false},
        {8.5, false, suspended, 0.7, 101.5, false}},
       {100.5}, false, 1},
      {"joined, a running context that stalls is waited for",
       {{5, true, suspended, 0, 100, false},
        {5.5, false, settled, 0.2, 100.5, true},
        {9.0, false, settled, 0.2, 100.5, true},
        {9.1, false, settled, 0.3, 100.6, true}},
       {100.5}, true, 0},
  };
  for (const Script& script : scripts) {
    HandAudio audio;
    audio.now = suspended;
    PageStream stream(length, true, audio);
    ASSERT_TRUE(stream.setPosition(100 * second));
    stream.play(false);  // at start-up: the page has not asked to play yet
    testing::internal::CaptureStderr();
    for (const Step& step : script.steps) {
      audio.wall = step.wall;
      audio.now = step.state;
      audio.heard = step.heard;
      if (step.click) audio.click();
      EXPECT_EQ(seconds(stream.position()), step.position) << script.name << " at " << step.wall;
      EXPECT_EQ(stream.joined(), step.joined) << script.name << " at " << step.wall;
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(audio.starts, script.starts) << script.name;
    EXPECT_EQ(stream.held(), script.held) << script.name;
    int notices = 0;
    for (std::size_t at = printed.find("silent clock"); at != std::string::npos; at = printed.find("silent clock", at + 1)) {
      ++notices;
    }
    EXPECT_EQ(notices, script.notices) << script.name << ": " << printed;
  }
}

TEST(PageStream, ASettledContextStartsTheTrackAtOnceOnASeekAPauseAndAResume) {
  HandAudio audio;
  audio.now = suspended;
  PageStream stream(length, true, audio);
  stream.play(true);
  audio.wall = 5;
  audio.click();
  audio.runs(true);
  audio.heard = 1;
  EXPECT_EQ(seconds(stream.position()), 0);  // joined at once: the click came with a settled context
  EXPECT_TRUE(stream.joined());
  ASSERT_TRUE(stream.setPosition(50 * second));
  EXPECT_TRUE(stream.joined());
  audio.wall = 6;
  audio.heard = 2;
  EXPECT_EQ(seconds(stream.position()), 51);
  stream.pause();
  EXPECT_EQ(audio.stops, 1);
  audio.wall = 8;
  audio.heard = 4;
  EXPECT_EQ(seconds(stream.position()), 51);
  stream.play(false);
  audio.wall = 9;
  audio.heard = 5;
  EXPECT_EQ(seconds(stream.position()), 52);
  EXPECT_EQ(audio.starts, (std::vector<double>{0, 50, 51}));
  EXPECT_FALSE(stream.setPosition(length + 1));
}

}  // namespace
}  // namespace platform
