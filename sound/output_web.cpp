// A page's output: the browser plays the whole decoded track from its audio thread
// (web/audio_context.h), and a stream's position is read on the audio context's clock. Without
// Web Audio, where the browser cannot hold the track, or where its context does not run, streams
// play on a silent wall clock.
#include <chrono>
#include <string>
#include <vector>

#include "sound/clock_watch.h"
#include "sound/output.h"
#include "sound/playback_clock.h"
#include "sound/units.h"
#include "web/audio_context.h"

namespace platform {
namespace {

bool contextMade = false;

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

AudioTime timeAt(double seconds) {
  return AudioTime{std::chrono::duration_cast<AudioTime::duration>(std::chrono::duration<double>(seconds))};
}

// A stream whose position is a wall clock (sound/playback_clock.h) on the context's heard time
// when the browser holds the track, and on the steady clock otherwise: `handed` is where the
// current play started, `handedAt` when the clock is there. Each play, seek or restart stops
// the browser's source and starts a new one at the offset.
// A context that does not run (no output device, an output the browser blocks, a context that
// stays suspended after the click) never moves its clock. Once the heard time has stood still
// for ClockWatch::stillSeconds since the play and since the page last asked the context to
// resume (the music starts at start-up, while the context waits for the page's click), and the
// context is not running, the stream stops the track and goes on from the position reached on
// the steady clock, silently, for good (said once on standard error). A context that starts
// running later stays unheard: its music would start late, out of time with a picture that has
// gone on without it. A running context whose clock stands still (an output stalled under
// load) is waited for.
class BrowserStream final : public AudioStream {
 public:
  BrowserStream(std::int64_t length, bool held) : length_(length), held_(held) {}
  ~BrowserStream() override {
    if (held_ && playing_) web::stopTrack();
  }
  BrowserStream(const BrowserStream&) = delete;
  BrowserStream& operator=(const BrowserStream&) = delete;

  void play(bool restart) override {
    if (restart) {
      startAt(0);
    } else if (!playing_) {
      startAt(clock_.floor);
    }
  }

  void pause() override {
    if (!playing_) return;
    clock_.floor = position();
    if (held_) web::stopTrack();
    playing_ = false;
  }

  std::int64_t position() override {
    if (!playing_) return clock_.floor;
    const double time = now();
    const std::int64_t reached = clock_.wallClock(timeAt(time), length_);
    if (held_ && watch_.stoodStill(time, wallSeconds())) playSilentlyUnlessRunning(reached, time);
    return reached;
  }

  bool setPosition(std::int64_t bytes) override {
    if (bytes < 0 || bytes > length_) return false;
    const std::int64_t aligned = bytes / audioBytesPerFrame * audioBytesPerFrame;
    if (playing_) {
      startAt(aligned);
    } else {
      clock_.floor = aligned;
    }
    return true;
  }

  std::int64_t length() const override { return length_; }

 private:
  double now() const { return held_ ? web::heardTime() : wallSeconds(); }

  void startAt(std::int64_t bytes) {
    const double startsAt = held_ ? web::startTrack(static_cast<double>(bytes) / audioBytesPerSecond) : wallSeconds();
    clock_.moveTo(bytes, timeAt(startsAt));
    if (held_) watch_.restart(startsAt, wallSeconds());
    playing_ = true;
  }

  // The heard time has stood still at `heard` since the play, at `reached` bytes: a context
  // that is not running, and was last asked to resume stillSeconds ago or more, gives the music
  // over to the steady clock from there. One asked since has stillSeconds from then.
  void playSilentlyUnlessRunning(std::int64_t reached, double heard) {
    const web::AudioContextState context = web::audioContextState();
    if (context.state == "running") return;
    if (context.sinceResume < ClockWatch::stillSeconds) {
      watch_.restart(heard, wallSeconds() - context.sinceResume);
      return;
    }
    web::stopTrack();
    held_ = false;
    clock_.moveTo(reached, timeAt(wallSeconds()));
    noticeSilentClock("the page's audio context is still " + context.state + " " +
                      std::to_string(static_cast<int>(ClockWatch::stillSeconds)) + " s after the page asked it to play");
  }

  const std::int64_t length_;  // bytes, silence after the decoded music included
  bool held_;                  // the browser holds and plays the track; otherwise a silent wall clock
  bool playing_ = false;
  PlaybackClock clock_;  // on now()'s clock
  ClockWatch watch_;     // on the heard time, while held_
};

}  // namespace

bool openOutput(std::string* reason) {
  contextMade = web::makeAudioContext(audioRate, reason);
  return contextMade;
}

AudioStream* openDecodedStream(std::vector<std::int16_t> pcm, std::int64_t length) {
  bool held = false;
  if (contextMade) {
    std::string reason;
    held = web::holdTrack(pcm.data(), static_cast<std::int64_t>(pcm.size()) / 2, length / audioBytesPerFrame,
                          audioRate, &reason);
    if (!held) noticeSilentClock(reason);
  }
  // The browser has its own copy: the program keeps none.
  std::vector<std::int16_t>().swap(pcm);
  return new BrowserStream(length, held);
}

}  // namespace platform
