// Records a PulseAudio source (a sink's monitor) as raw 16-bit stereo at 44100 Hz, with the time
// at which each recorded sample was played by the sink:
//   monitor_record SOURCE RAW_FILE TIMES_FILE
// Prints "recording" on standard output once the stream runs, and records until SIGINT or
// SIGTERM. Each line of TIMES_FILE, one per fragment read (about 2 ms):
//   <ns> <frames> <latency us>
// the steady clock (CLOCK_MONOTONIC) when the fragment had been read, the sample frames read so
// far, and the stream's latency then, signed: frame <frames> was played by the sink at about
// <ns> - <latency>. A monitor hands the sink's sound on when the sink takes it, ahead of playing
// it, so its latency is usually negative (minus the sink's own latency); the simple API would
// report such a latency as 0.
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

long long monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

pa_threaded_mainloop* loop = nullptr;
void contextChanged(pa_context*, void*) { pa_threaded_mainloop_signal(loop, 0); }
void streamChanged(pa_stream*, void*) { pa_threaded_mainloop_signal(loop, 0); }
void readable(pa_stream*, std::size_t, void*) { pa_threaded_mainloop_signal(loop, 0); }

int failed(const char* what, pa_context* context) {
  std::fprintf(stderr, "monitor_record: %s: %s\n", what, pa_strerror(pa_context_errno(context)));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: monitor_record SOURCE RAW_FILE TIMES_FILE\n");
    return 2;
  }
  constexpr int rate = 44100;
  constexpr int bytesPerFrame = 4;
  // The monitor asks the sink for fragments this short, and the sink then plays in blocks about
  // as short: the shorter they are, the less the sink's own timing blurs the measure (the
  // offsets of a 30 s run read about 0.6 ms higher for each ms of fragment).
  constexpr int fragmentBytes = rate / 500 * bytesPerFrame;  // 2 ms
  std::FILE* raw = std::fopen(argv[2], "wb");
  std::FILE* times = std::fopen(argv[3], "w");
  if (raw == nullptr || times == nullptr) {
    std::fprintf(stderr, "monitor_record: cannot write '%s' or '%s'\n", argv[2], argv[3]);
    return 1;
  }
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);

  loop = pa_threaded_mainloop_new();
  pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), "monitor_record");
  pa_context_set_state_callback(context, contextChanged, nullptr);
  pa_threaded_mainloop_lock(loop);
  if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(loop) < 0) {
    return failed("cannot connect", context);
  }
  for (pa_context_state_t state; (state = pa_context_get_state(context)) != PA_CONTEXT_READY;) {
    if (!PA_CONTEXT_IS_GOOD(state)) return failed("cannot connect", context);
    pa_threaded_mainloop_wait(loop);
  }

  const pa_sample_spec spec{PA_SAMPLE_S16LE, rate, 2};
  pa_stream* stream = pa_stream_new(context, "monitor", &spec, nullptr);
  pa_stream_set_state_callback(stream, streamChanged, nullptr);
  pa_stream_set_read_callback(stream, readable, nullptr);
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.fragsize = fragmentBytes;
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                    PA_STREAM_ADJUST_LATENCY);
  if (pa_stream_connect_record(stream, argv[1], &attributes, flags) < 0) {
    return failed("cannot record", context);
  }
  for (pa_stream_state_t state; (state = pa_stream_get_state(stream)) != PA_STREAM_READY;) {
    if (!PA_STREAM_IS_GOOD(state)) {
      std::fprintf(stderr, "monitor_record: cannot record '%s': %s\n", argv[1],
                   pa_strerror(pa_context_errno(context)));
      return 1;
    }
    pa_threaded_mainloop_wait(loop);
  }
  std::printf("recording\n");
  std::fflush(stdout);

  // A monitor hands on sound (silence too) every fragment, so the wait below ends within a few
  // milliseconds of a stop request.
  std::vector<std::uint8_t> silence;
  long long frames = 0;
  int result = 0;
  while (!stopRequested) {
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
      result = failed("the recording ended", context);
      break;
    }
    const void* data = nullptr;
    std::size_t bytes = 0;
    if (pa_stream_peek(stream, &data, &bytes) < 0) {
      result = failed("read failed", context);
      break;
    }
    if (bytes == 0) {
      pa_threaded_mainloop_wait(loop);
      continue;
    }
    if (data == nullptr) {  // a hole in the recording: silence of its length
      silence.assign(bytes, 0);
      data = silence.data();
    }
    std::fwrite(data, 1, bytes, raw);
    pa_stream_drop(stream);
    frames += static_cast<long long>(bytes / bytesPerFrame);
    const long long now = monotonicNanoseconds();
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream, &latency, &negative) < 0) continue;  // no timing yet
    const long long signedLatency = negative ? -static_cast<long long>(latency) : static_cast<long long>(latency);
    std::fprintf(times, "%lld %lld %lld\n", now, frames, signedLatency);
  }
  pa_threaded_mainloop_unlock(loop);
  pa_threaded_mainloop_stop(loop);
  std::fclose(raw);
  std::fclose(times);
  return result;
}
