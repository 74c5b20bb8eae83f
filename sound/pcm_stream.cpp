// Music streams: decoded samples played on an output device, or on a silent wall clock when
// there is none.
#include "sound/pcm_stream.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "sound/steady_position.h"
#include "sound/units.h"

namespace platform {
namespace {

class PcmStream final : public AudioStream {
 public:
  PcmStream(std::vector<std::int16_t> pcm, AudioOutput* output, AudioClock clock)
      : pcm_(std::move(pcm)), output_(output), clock_(std::move(clock)) {
    state_.samples = pcm_.data();
    state_.length = static_cast<std::int64_t>(pcm_.size()) * 2;
    if (output_) output_->attach(&state_);
  }
  ~PcmStream() override {
    if (output_) output_->detach(&state_);
  }
  PcmStream(const PcmStream&) = delete;
  PcmStream& operator=(const PcmStream&) = delete;

  void play(bool restart) override {
    std::lock_guard lock(mutex());
    const AudioTime now = clock_();
    if (restart) {
      state_.clock.moveTo(0, now);
      steady_.reset(0, now);
    } else if (!state_.playing) {
      state_.clock.moveTo(state_.clock.floor, now);
      steady_.reset(state_.clock.floor, now);
    }
    state_.playing = true;
  }

  void pause() override {
    std::lock_guard lock(mutex());
    if (!state_.playing) return;
    state_.clock.floor = playingPosition();
    state_.playing = false;
  }

  std::int64_t position() override {
    std::lock_guard lock(mutex());
    if (!state_.playing) return state_.clock.floor;
    return playingPosition();
  }

  bool setPosition(std::int64_t bytes) override {
    if (bytes < 0 || bytes > state_.length) return false;
    std::lock_guard lock(mutex());
    const AudioTime now = clock_();
    const std::int64_t aligned = bytes / audioBytesPerFrame * audioBytesPerFrame;
    state_.clock.moveTo(aligned, now);
    steady_.reset(aligned, now);
    return true;
  }

  std::int64_t length() const override { return state_.length; }

 private:
  // The position of a playing stream (under the lock).
  std::int64_t playingPosition() {
    const AudioTime now = clock_();
    if (output_) {
      const std::int64_t device = state_.clock.audible(now, output_->latencyBytes(), state_.length);
      return steady_.follow(device, now, std::min(state_.clock.handed, state_.length));
    }
    return state_.clock.wallClock(now, state_.length);
  }

  // The device's lock while attached to it; a silent stream is only touched by its owner, but
  // takes a lock of its own so that both kinds keep the same contract.
  std::mutex& mutex() { return output_ ? output_->mutex : ownMutex_; }

  const std::vector<std::int16_t> pcm_;
  AudioOutput* const output_;  // null: silent wall clock
  const AudioClock clock_;
  std::mutex ownMutex_;
  OutputStream state_;
  SteadyPosition steady_;  // what position() reports on a device: the device's, smoothed
};

}  // namespace

AudioStream* makePcmStream(std::vector<std::int16_t> pcm, AudioOutput* output, AudioClock clock) {
  return new PcmStream(std::move(pcm), output, std::move(clock));
}

}  // namespace platform
