// The viewer's step on a stream whose position the test sets: which beat each frame draws, what
// the step asks of the music, and when the step ends the run. Frames are drawn offscreen.
#include "app/viewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "show/app_window.h"
#include "show/globals.h"
#include "show/music.h"
#include "support/demo_harness.h"
#include "support/fake_stream.h"
#include "support/key_message.h"

namespace {

using Call = FakeStream::Call;
using std::chrono::milliseconds;

constexpr std::int64_t beatBytes = 70560;

// What happens before a step.
enum class Event {
  PlayHalfABeat,  // the music moves on by half a beat
  Space,          // pause or resume
  Left,           // 0.25 s forward while paused
};

struct Case {
  const char* name;
  double loopStart = 0.0;
  double loopEnd = 0.0;
  int leadMs = 0;           // the frames measured before the first step: 0 (none), else nine of this
  double clockBeat = 0.0;   // the music's position at the first step
  std::vector<std::pair<int, Event>> events = {};  // before which step, what
  int steps = 2;
  std::vector<double> beatsDrawn;
  std::vector<Call> calls;  // what the steps and the keys between them asked of the music
  bool ended = false;       // the last step returned false (the quit taken), with exit code 0
};

void measureFrames(PresentLead& lead, int ms) {
  for (int n = 0; n < PresentLead::framesKept; ++n) lead.add(milliseconds(ms));
}

TEST(ViewerStep, DrawsTheBeatAheadOfTheClockLoopsPausesAndEnds) {
  startDemoOffscreen(32, 18);
  const Case cases[] = {
      {.name = "a loop that wraps: at its end the music goes back to its start",
       .loopStart = 200, .loopEnd = 204, .clockBeat = 203.75, .events = {{1, Event::PlayHalfABeat}},
       .beatsDrawn = {203.75, 200}, .calls = {{Call::SetPosition, 200 * beatBytes}, {Call::Play, 0}}},
      {.name = "a loop shorter than the present lead (2.5 beats) draws its start, again and again",
       .loopStart = 200, .loopEnd = 201, .leadMs = 1000, .clockBeat = 199,
       .beatsDrawn = {200, 200},
       .calls = {{Call::SetPosition, 200 * beatBytes}, {Call::Play, 0},
                 {Call::SetPosition, 200 * beatBytes}, {Call::Play, 0}}},
      {.name = "the paused frames (faster than the lead) are not measured: the picture stands still and "
               "goes on from there when the music does",
       .leadMs = 100, .clockBeat = 100, .events = {{1, Event::Space}, {12, Event::Space}}, .steps = 13,
       .beatsDrawn = std::vector<double>(13, 100.25), .calls = {{Call::Pause, 0}, {Call::Play, 0}}},
      {.name = "a seek while paused moves the picture with the held lead and does not play",
       .leadMs = 100, .clockBeat = 100, .events = {{1, Event::Space}, {1, Event::Left}},
       .beatsDrawn = {100.25, 100.875}, .calls = {{Call::Pause, 0}, {Call::SetPosition, 100 * beatBytes + 44100}}},
      {.name = "the end reached: the frame past it posts the quit, which the next step takes",
       .clockBeat = 303.75, .events = {{1, Event::PlayHalfABeat}}, .steps = 3, .beatsDrawn = {303.75, 304.25}, .calls = {},
       .ended = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream stream;
    musicStream = &stream;
    stream.current = static_cast<std::int64_t>(c.clockBeat * beatBytes);
    Viewer viewer;
    viewer.loopStart = c.loopStart;
    viewer.loopEnd = c.loopEnd;
    if (c.leadMs > 0) measureFrames(viewer.lead, c.leadMs);

    std::vector<double> drawn;
    bool goesOn = true;
    for (int step = 0; step < c.steps && goesOn; ++step) {
      for (const auto& [before, event] : c.events) {
        if (before != step) continue;
        switch (event) {
          case Event::PlayHalfABeat: stream.current += beatBytes / 2; break;
          case Event::Space: windowProc(nullptr, keyDownMessage(platform::keySpace)); break;
          case Event::Left: windowProc(nullptr, keyDownMessage(platform::keyLeft)); break;
        }
      }
      const std::int64_t framesBefore = viewer.framesDrawn;
      goesOn = viewerStep(viewer);
      if (viewer.framesDrawn > framesBefore) drawn.push_back(viewer.beat);
    }
    EXPECT_EQ(drawn, c.beatsDrawn);
    EXPECT_EQ(stream.calls, c.calls);
    EXPECT_EQ(!goesOn, c.ended);
    EXPECT_EQ(viewer.exitCode, 0);
    if (musicPaused()) toggleMusicPause();
    musicStream = nullptr;
  }
}

}  // namespace
