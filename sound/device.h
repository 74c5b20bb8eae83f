#pragma once
// The desktop's output device, into which every playing stream is mixed: by SDL's audio thread
// for the process's device, by its owner's fill calls for an output made by hand.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sound/playback_clock.h"

namespace platform {

// What the device callback reads and advances for one stream. Guarded by AudioOutput::mutex
// while the stream is attached.
struct OutputStream {
  const std::int16_t* samples = nullptr;  // interleaved 16-bit stereo at 44100 Hz
  std::int64_t length = 0;                // bytes
  bool playing = false;
  PlaybackClock clock;
};

// Mixes every playing stream into `bytes` bytes of 16-bit stereo output (saturating sum;
// silence where none plays) and advances their clocks as of `now`; the silence past a
// stream's end counts as handed out too.
void mixStreams(const std::vector<OutputStream*>& streams, std::uint8_t* buffer, int bytes,
                AudioTime now);

class AudioOutput {
 public:
  // The process's device, on the steady clock. Never destroyed: SDL's audio thread may still
  // run during exit.
  static AudioOutput& instance();
  // An output that no device calls until open opens one: its owner calls fill. It reads the
  // time from `clock` and hears each byte `latencyBytes` after handing it out.
  explicit AudioOutput(AudioClock clock, std::int64_t latencyBytes = 0)
      : clock_(std::move(clock)), latencyBytes_(latencyBytes) {}

  // Opens the default device for 16-bit stereo at 44100 Hz, the rate of every stream; false
  // with the reason. Once open, later calls return true.
  bool open(std::string* reason);
  bool isOpen() const { return device_ != 0; }
  // Where this output reads the time; its streams read theirs there too.
  const AudioClock& clock() const { return clock_; }
  // Bytes between the end of what was last handed to the device and what is heard: the
  // buffer being filled plus the one playing (set by open; 0 for the process's device while
  // it is closed).
  // Through a sound server, what the server reports once it has (the median of its last
  // reports), and meanwhile the buffer asked of it.
  std::int64_t latencyBytes() const { return latencyBytes_.load(std::memory_order_relaxed); }

  std::mutex mutex;  // guards the attached streams
  void attach(OutputStream* stream);
  void detach(OutputStream* stream);

  // The device callback: mixStreams on the attached streams under the lock, as of the clock's
  // time. The first call after the device is lost says so on standard error.
  void fill(std::uint8_t* buffer, int bytes);

 private:
  const AudioClock clock_;
  std::uint32_t device_ = 0;
  // A report of the sound server's latency (microseconds, measured between `asked` and
  // `answered`), taken into latencyBytes_.
  void takeServerLatency(std::int64_t microseconds, AudioTime asked, AudioTime answered);

  std::atomic<std::int64_t> latencyBytes_ = 0;
  bool lostReported_ = false;  // the device's audio thread only
  AudioTime lastFill_{};       // the last fill call (under mutex)
  std::vector<std::int64_t> serverReports_;  // bytes, the latest last (libpulse's thread only)
  std::vector<OutputStream*> streams_;
};

}  // namespace platform
