// A page's output device and music streams: the browser plays the whole decoded track from its
// audio thread (platform/web_audio.h), and the stream's position is read on the audio context's
// clock. Without Web Audio, or where the browser cannot hold the track, streams play on a
// silent wall clock.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/decoded_stream.h"
#include "platform/web_audio.h"

namespace platform {
namespace {

bool contextMade = false;

void noticeSilence(const std::string& reason) {
  std::fprintf(stderr, "audio: no output device (%s); playing on a silent clock\n", reason.c_str());
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A stream whose position is a function of one clock: from_ + (now - startsAt_) x 176400 while
// it plays, where the clock is the context's heard time when the browser holds the track and
// the wall clock otherwise. Each play, seek or restart stops the browser's source and starts a
// new one at the offset.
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
      startAt(floor_);
    }
  }

  void pause() override {
    if (!playing_) return;
    floor_ = position();
    if (held_) web::stopTrack();
    playing_ = false;
  }

  std::int64_t position() override {
    if (!playing_) return floor_;
    const double seconds = now() - startsAt_;
    if (seconds > 0) {
      const auto frames = static_cast<std::int64_t>(seconds * audioRate);
      const std::int64_t bytes = std::min(from_ + frames * audioBytesPerFrame, length_);
      floor_ = std::max(floor_, bytes);
    }
    return floor_;
  }

  bool setPosition(std::int64_t bytes) override {
    if (bytes < 0 || bytes > length_) return false;
    const std::int64_t aligned = bytes / audioBytesPerFrame * audioBytesPerFrame;
    if (playing_) {
      startAt(aligned);
    } else {
      floor_ = aligned;
    }
    return true;
  }

  std::int64_t length() const override { return length_; }

 private:
  double now() const { return held_ ? web::heardTime() : wallSeconds(); }

  void startAt(std::int64_t bytes) {
    from_ = bytes;
    floor_ = bytes;
    startsAt_ = held_ ? web::startTrack(static_cast<double>(bytes) / audioBytesPerSecond) : wallSeconds();
    playing_ = true;
  }

  const std::int64_t length_;  // bytes, silence after the decoded music included
  const bool held_;            // the browser holds the track; otherwise a silent wall clock
  bool playing_ = false;
  std::int64_t from_ = 0;    // bytes: where the current play started
  double startsAt_ = 0;      // seconds on now()'s clock at which the clock is at from_
  std::int64_t floor_ = 0;   // bytes: never reported below (the last position set or reported)
};

}  // namespace

bool startAudio(int frequency) {
  if (contextMade) return true;
  std::string reason;
  if (frequency != audioRate) {
    reason = "unsupported output rate " + std::to_string(frequency) + " Hz, streams are 44100 Hz";
  } else {
    contextMade = web::makeAudioContext(frequency, &reason);
  }
  if (!contextMade) noticeSilence(reason);
  return contextMade;
}

AudioStream* openDecodedStream(std::vector<std::int16_t> pcm, std::int64_t length) {
  bool held = false;
  if (contextMade) {
    std::string reason;
    held = web::holdTrack(pcm.data(), static_cast<std::int64_t>(pcm.size()) / 2, length / audioBytesPerFrame,
                          audioRate, &reason);
    if (!held) noticeSilence(reason);
  }
  // The browser has its own copy: the program keeps none.
  std::vector<std::int16_t>().swap(pcm);
  return new BrowserStream(length, held);
}

}  // namespace platform
