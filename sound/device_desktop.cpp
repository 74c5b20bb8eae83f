// The desktop's output device: SDL2's audio, through a sound server where there is one.
#include "sound/device.h"

#include <SDL.h>
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "os/environment.h"
#include "sound/server_latency.h"
#include "sound/units.h"

namespace platform {
namespace {

constexpr int deviceBufferFrames = 1024;  // 23 ms at 44100 Hz
// Through a sound server, SDL writes each buffer as the server asks for it, so part of the last
// one may still be on this side when the server measures its latency: about half a buffer on
// average, which the clock would run ahead by. The server's own buffer absorbs the machine's
// stalls, so SDL's can be short.
constexpr int serverDeviceBufferFrames = 256;  // 5.8 ms at 44100 Hz

// A sound server (PulseAudio, or PipeWire through its PulseAudio layer) keeps the stream's
// buffer at the length its client asks for, and SDL asks for a single device buffer: a stall of
// the machine longer than 23 ms is then a gap in the sound. The server is asked for this much
// instead (a viewer's own PULSE_LATENCY_MSEC is kept), and the clock takes it into account.
constexpr const char* serverBufferMilliseconds = "250";

// The buffer the sound server is asked for, in bytes, from PULSE_LATENCY_MSEC (milliseconds);
// 0 when unset or not a positive number (the server's own choice then).
std::int64_t serverBufferBytes() {
  const char* text = std::getenv("PULSE_LATENCY_MSEC");
  if (text == nullptr) return 0;
  char* end = nullptr;
  const long milliseconds = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || milliseconds <= 0 || milliseconds > 10000) return 0;
  return milliseconds * audioRate / 1000 * audioBytesPerFrame;
}

void deviceCallback(void* output, Uint8* buffer, int bytes) {
  static_cast<AudioOutput*>(output)->fill(buffer, bytes);
}

std::int16_t saturatedSum(int a, int b) {
  return static_cast<std::int16_t>(std::clamp(a + b, -32768, 32767));
}

#ifdef _WIN32
struct QuietAlsa {
  QuietAlsa() {}  // ALSA is Linux's: nothing to quieten
};
#else
// While it is alive, libasound's own error lines (several for each device it fails to open on
// a machine without a sound card) are dropped: the sound's one notice of a silent clock says it.
class QuietAlsa {
 public:
  QuietAlsa() {
    library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) return;
    setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler_ != nullptr) setHandler_(ignore);
  }
  ~QuietAlsa() {
    if (setHandler_ != nullptr) setHandler_(nullptr);  // back to libasound's default
    if (library_ != nullptr) dlclose(library_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void ignore(const char*, int, const char*, int, const char*, ...) {}
  void* library_ = nullptr;
  SetHandler setHandler_ = nullptr;
};
#endif

}  // namespace

AudioOutput& AudioOutput::instance() {
  static AudioOutput* const output = new AudioOutput(steadyNow);
  return *output;
}

bool AudioOutput::open(std::string* reason) {
  if (device_ != 0) return true;
  const QuietAlsa quiet;
  SDL_SetMainReady();  // main is the program's own, not SDL's
  if (!setEnvironment("PULSE_LATENCY_MSEC", serverBufferMilliseconds, false) ||
      SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *reason = SDL_GetError();
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = audioRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool server = driver != nullptr && std::strcmp(driver, "pulseaudio") == 0;
  wanted.samples = server ? serverDeviceBufferFrames : deviceBufferFrames;
  wanted.callback = deviceCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    *reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Each buffer is heard after the one playing on a sound card; through a sound server, after
  // the server's buffer, kept full.
  const std::int64_t bufferBytes = static_cast<std::int64_t>(obtained.samples) * audioBytesPerFrame;
  const std::int64_t serverBytes = server ? serverBufferBytes() : 0;
  latencyBytes_ = serverBytes > 0 ? serverBytes + bufferBytes : 2 * bufferBytes;
  if (server) {
    watchServerLatency([this](std::int64_t microseconds, AudioTime asked, AudioTime answered) {
      takeServerLatency(microseconds, asked, answered);
    });
  }
  device_ = device;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void AudioOutput::attach(OutputStream* stream) {
  std::lock_guard lock(mutex);
  streams_.push_back(stream);
}

void AudioOutput::detach(OutputStream* stream) {
  std::lock_guard lock(mutex);
  std::erase(streams_, stream);
}

void mixStreams(const std::vector<OutputStream*>& streams, std::uint8_t* buffer, int bytes,
                AudioTime now) {
  std::memset(buffer, 0, static_cast<std::size_t>(bytes));
  auto* out = reinterpret_cast<std::int16_t*>(buffer);
  for (OutputStream* stream : streams) {
    if (!stream->playing) continue;
    const std::int64_t from = stream->clock.handed;
    const std::int64_t count = std::clamp<std::int64_t>(stream->length - from, 0, bytes) / 2;
    for (std::int64_t i = 0; i < count; ++i) {
      out[i] = saturatedSum(out[i], stream->samples[from / 2 + i]);
    }
    stream->clock.handOut(bytes, now);
  }
}

void AudioOutput::fill(std::uint8_t* buffer, int bytes) {
  const AudioTime now = clock_();
  // A device that SDL has found gone (a sound server that ended, a card unplugged) is still
  // called at its own rate with nowhere to play: the streams go on as on a silent clock.
  if (device_ != 0 && !lostReported_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
    lostReported_ = true;
    std::fprintf(stderr, "audio: the output device is gone; playing on a silent clock\n");
  }
  std::lock_guard lock(mutex);
  lastFill_ = now;
  mixStreams(streams_, buffer, bytes, now);
}

void AudioOutput::takeServerLatency(std::int64_t microseconds, AudioTime asked, AudioTime answered) {
  AudioTime filled;
  {
    std::lock_guard lock(mutex);
    filled = lastFill_;
  }
  const std::int64_t bytes = serverLatencyBytes(microseconds, asked, answered, filled);
  if (bytes < 0) return;
  constexpr std::size_t reportsKept = 9;
  serverReports_.push_back(bytes);
  if (serverReports_.size() > reportsKept) serverReports_.erase(serverReports_.begin());
  std::vector<std::int64_t> sorted = serverReports_;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  latencyBytes_.store(sorted[sorted.size() / 2], std::memory_order_relaxed);
}

}  // namespace platform
