// Space: the music pauses where it is heard and resumes from there; the seek keys move it while
// paused without resuming it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "show/app_window.h"
#include "show/globals.h"
#include "show/music.h"
#include "sound/device.h"
#include "sound/pcm_stream.h"
#include "support/fake_stream.h"
#include "support/key_message.h"

namespace {

using Call = FakeStream::Call;
using std::chrono::milliseconds;

TEST(Pause, SpaceTogglesAndSeeksWhilePausedStayPaused) {
  FakeStream stream;
  musicStream = &stream;
  stream.current = 1000000;
  const struct {
    const char* name;
    int key;
    std::vector<Call> calls;
    bool paused;
  } steps[] = {
      {"Space pauses", platform::keySpace, {{Call::Pause, 0}}, true},
      {"Left seeks, still paused", platform::keyLeft, {{Call::SetPosition, 1044100}}, true},
      {"Down seeks back, still paused", platform::keyDown, {{Call::SetPosition, 603100}}, true},
      {"Space resumes", platform::keySpace, {{Call::Play, 0}}, false},
      {"Right seeks and plays", platform::keyRight, {{Call::SetPosition, 559000}, {Call::Play, 0}}, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    stream.calls.clear();
    windowProc(nullptr, keyDownMessage(step.key));
    EXPECT_EQ(stream.calls, step.calls);
    EXPECT_EQ(musicPaused(), step.paused);
  }
  musicStream = nullptr;
}

// A stream on a hand-driven clock, with and without an output device (10 ms callbacks, heard two
// buffers later): paused at 300 ms, resumed at 600 ms. The position stands still while paused,
// the device plays silence meanwhile, and after the resume the position goes on from where it
// stood: never backwards, never a jump ahead.
TEST(Pause, ThePositionStandsStillWhilePausedAndGoesOnFromThere) {
  constexpr std::int64_t callbackBytes = 1764;  // 10 ms
  platform::AudioTime now{};
  const platform::AudioClock clock = [&] { return now; };
  platform::AudioOutput output(clock, 2 * callbackBytes);
  const std::vector<std::int16_t> pcm(platform::audioBytesPerSecond * 4 / 2, 1000);  // 4 s, not silence
  for (const bool onDevice : {true, false}) {
    SCOPED_TRACE(onDevice ? "on a device" : "on the silent clock");
    now = {};
    const std::unique_ptr<platform::AudioStream> stream(makePcmStream(pcm, onDevice ? &output : nullptr, clock));
    stream->play(true);
    std::int64_t last = 0;
    std::int64_t atPause = 0;
    for (int ms = 0; ms <= 1200; ms += 10) {
      SCOPED_TRACE(ms);
      now = platform::AudioTime{} + milliseconds(ms);
      if (ms == 300) {
        stream->pause();
        atPause = stream->position();
      }
      if (ms == 600) stream->play(false);
      std::vector<std::int16_t> buffer(callbackBytes / 2, -1);
      if (onDevice) output.fill(reinterpret_cast<std::uint8_t*>(buffer.data()), static_cast<int>(callbackBytes));
      const bool paused = ms >= 300 && ms < 600;
      if (onDevice && paused) {
        EXPECT_EQ(buffer, std::vector<std::int16_t>(buffer.size(), 0));
      }
      const std::int64_t position = stream->position();
      EXPECT_GE(position, last);
      if (paused || ms == 600) {
        EXPECT_EQ(position, atPause);
      }
      last = position;
    }
    // 300 ms before the pause and 600 ms after it have played, less at most the device's latency.
    const std::int64_t played = platform::audioBytesPerSecond * 900 / 1000;
    EXPECT_LE(last, played);
    EXPECT_GE(last, played - 2 * 2 * callbackBytes);
    EXPECT_GT(atPause, 0);
  }
}

}  // namespace
