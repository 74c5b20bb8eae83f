// Records a PulseAudio source (a sink's monitor) as raw 16-bit stereo at 44100 Hz, with the time
// at which each recorded sample was played by the sink:
//   monitor_record SOURCE RAW_FILE TIMES_FILE
// Prints "recording" on standard output once the stream runs, and records until SIGINT or
// SIGTERM. Each line of TIMES_FILE, one per read of 10 ms:
//   <ns> <frames> <latency us>
// the steady clock (CLOCK_MONOTONIC) when the read returned, the sample frames read so far, and
// the stream's latency as the server reports it then: frame <frames> was played by the sink at
// about <ns> - <latency>.
#include <pulse/error.h>
#include <pulse/simple.h>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: monitor_record SOURCE RAW_FILE TIMES_FILE\n");
    return 2;
  }
  constexpr int rate = 44100;
  constexpr int framesPerRead = rate / 100;  // 10 ms
  constexpr int bytesPerFrame = 4;
  const pa_sample_spec spec{PA_SAMPLE_S16LE, rate, 2};
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.fragsize = framesPerRead * bytesPerFrame;
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "monitor_record", PA_STREAM_RECORD, argv[1], "monitor", &spec,
                                    nullptr, &attributes, &error);
  if (stream == nullptr) {
    std::fprintf(stderr, "monitor_record: cannot record '%s': %s\n", argv[1], pa_strerror(error));
    return 1;
  }
  std::FILE* raw = std::fopen(argv[2], "wb");
  std::FILE* times = std::fopen(argv[3], "w");
  if (raw == nullptr || times == nullptr) {
    std::fprintf(stderr, "monitor_record: cannot write '%s' or '%s'\n", argv[2], argv[3]);
    return 1;
  }
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  std::printf("recording\n");
  std::fflush(stdout);

  std::vector<std::uint8_t> block(framesPerRead * bytesPerFrame);
  long long frames = 0;
  while (!stopRequested) {
    if (pa_simple_read(stream, block.data(), block.size(), &error) < 0) {
      if (stopRequested) break;
      std::fprintf(stderr, "monitor_record: read failed: %s\n", pa_strerror(error));
      return 1;
    }
    const long long now = monotonicNanoseconds();
    const pa_usec_t latency = pa_simple_get_latency(stream, &error);
    frames += framesPerRead;
    std::fwrite(block.data(), 1, block.size(), raw);
    std::fprintf(times, "%lld %lld %llu\n", now, frames, static_cast<unsigned long long>(latency));
  }
  std::fclose(raw);
  std::fclose(times);
  pa_simple_free(stream);
  return 0;
}
