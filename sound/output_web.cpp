// A page's output: the browser plays the whole decoded track from its audio thread
// (web/audio_context.h), and a stream's position is read on the audio context's clock. Without
// Web Audio, or where the browser cannot hold the track, streams play on a silent wall clock.
#include <chrono>
#include <string>
#include <vector>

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
    return clock_.wallClock(timeAt(now()), length_);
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
    playing_ = true;
  }

  const std::int64_t length_;  // bytes, silence after the decoded music included
  const bool held_;            // the browser holds the track; otherwise a silent wall clock
  bool playing_ = false;
  PlaybackClock clock_;  // on now()'s clock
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
