#include "bench/capture_speed.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "capture/capture.h"
#include "capture/capture_format.h"
#include "os/process.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  int exitCode = -1;
  double wallSeconds = 0;
  double cpuSeconds = 0;  // user + system of the process and every descendant it waited for
};

// A running total over children that have ended and been waited for, so a single run's share is
// the difference of two readings: 12.5 before and 20.0 after make 7.5 seconds.
double childCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
}

// Runs argv (argv[0] a path) with PATH set to `path` when not empty and DISPLAY unset (offscreen,
// as without a display), its standard output read and dropped, its standard error discarded,
// and waits for it. An exit status above 128 (a signal) counts as -1.
Run timed(const std::vector<std::string>& argv, const std::string& path) {
  platform::ChildSetup setup;
  setup.environment = {"DISPLAY"};
  if (!path.empty()) setup.environment.push_back("PATH=" + path);
  setup.errors = platform::ChildSetup::Errors::Discarded;
  Run run;
  std::string output, error;
  const double cpuBefore = childCpuSeconds();
  const auto began = std::chrono::steady_clock::now();
  const int status = platform::runForOutput(argv[0], argv, &output, &error, setup);
  // The child could not be run: exitCode stays -1 and the times stay zero.
  if (status < 0) return run;
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Read only after runForOutput has waited for the child, as its time is not in the total before
  // that.
  run.cpuSeconds = childCpuSeconds() - cpuBefore;
  run.exitCode = status > 128 ? -1 : status;
  return run;
}

// A folder holding an "ffmpeg" that answers -encoders with the real one and otherwise copies
// its standard input to $CAPTURE_DUMP (or discards it): the capture without its encoder.
std::string fakeEncoderFolder(const std::string& realFfmpeg, const std::string& dump) {
  const std::string folder = (fs::temp_directory_path() / ("demo_bench_capture_" + std::to_string(getpid()))).string();
  fs::create_directories(folder);
  std::ofstream script(folder + "/ffmpeg");
  // The spaces around $* let " -encoders " match as a whole word even as the first or last
  // argument. exec replaces the shell, so the caller gets the real program's exit status.
  script << "#!/bin/sh\ncase \" $* \" in *\" -encoders \"*) exec " << realFfmpeg << " \"$@\" ;; esac\n"
         << "exec cat > " << (dump.empty() ? "/dev/null" : dump) << "\n";
  // Closed here so that the whole script is on disk before a capture starts it.
  script.close();
  // A newly written file has no execute permission, and without it the PATH search would pass over
  // the script.
  fs::permissions(folder + "/ffmpeg", fs::perms::owner_all);
  return folder;
}

std::vector<std::string> captureCommand(const std::string& program, const std::string& output, int width, int height,
                                        int fps, double start, int renderers) {
  return {program, "--capture", output, "--res", std::to_string(width), std::to_string(height),
          "--fps", std::to_string(fps), "--start", formatNumber(start), "--renderers", std::to_string(renderers)};
}

// A failed run returns early, as its times may be zero and are divided by below. For 240 frames in
// 30 s with 60 s of CPU on 8 cores, the row shows 8 fps, 250 ms a frame and 25 % of the cores.
void printRow(const char* what, const Run& run, std::int64_t frames, int cores) {
  if (run.exitCode != 0) {
    std::printf("  %-28s failed (exit code %d)\n", what, run.exitCode);
    return;
  }
  std::printf("  %-28s %7.2f s %8.2f fps %8.1f ms CPU a frame  %5.0f %% of %d cores\n", what, run.wallSeconds,
              frames / run.wallSeconds, run.cpuSeconds * 1000 / frames, run.cpuSeconds * 100 / (run.wallSeconds * cores),
              cores);
}

}  // namespace

// Returns 1 when there is no ffmpeg to measure with. A run that fails later only prints a failed
// row, and the remaining runs go on.
int measureCaptureSpeed(const std::string& program, bool whole) {
  const std::string ffmpeg = platform::findOnPath("ffmpeg");
  if (ffmpeg.empty()) {
    std::fprintf(stderr, "demo_bench: ffmpeg not on PATH\n");
    return 1;
  }
  const int cores = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  const std::string realPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  // The same folder that fakeEncoderFolder creates, so the removal at the end takes the script
  // with it.
  const std::string scratch = fs::temp_directory_path().string() + "/demo_bench_capture_" + std::to_string(getpid());
  const std::string dump = scratch + "/frames.raw";
  const std::string fake = fakeEncoderFolder(ffmpeg, dump);
  double load[3] = {0, 0, 0};
  // Printed here and at the end because other work on the machine would slow the runs and distort
  // the figures.
  getloadavg(load, 3);
  std::printf("\nCapture (load average %.1f at the start; %d cores):\n", load[0], cores);

  // The same 192 frames (beat 256 to the end at 12 fps: the greetings and the thanks) drawn
  // and read back only, encoded only, and both together; drawn by one process and by two.
  constexpr int fps = 12;
  constexpr double start = 256.0;
  const CapturePlan plan = planCapture(start, fps);
  for (const auto& size : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    const auto [w, h] = size;
    std::printf(" %dx%d, %lld frames from beat %.0f at %d fps:\n", w, h, static_cast<long long>(plan.frameCount), start,
                fps);
    for (int renderers : {1, 2}) {
      // The fake folder comes first, so the capture finds the script, and the rest of PATH stays
      // available behind it. Each run overwrites the dump, so the encoder below reads the frames
      // of the two-renderer run.
      const Run render =
          timed(captureCommand(program, scratch + "/x.mp4", w, h, fps, start, renderers), fake + ":" + realPath);
      printRow(renderers == 1 ? "render only, 1 renderer" : "render only, 2 renderers", render,
               plan.frameCount, cores);
    }
    std::vector<std::string> encode = ffmpegArguments(w, h, fps, plan.audioStart, "mzk.mp3", scratch + "/y.mp4");
    // timed starts argv[0] as a path, so the full path goes in, and the input is switched from the
    // pipe to the stored frames. The other arguments stay those of a real capture.
    encode[0] = ffmpeg;
    std::replace(encode.begin(), encode.end(), std::string("pipe:0"), dump);
    const Run encoder = timed(encode, "");
    printRow("encoder only (ffmpeg)", encoder, plan.frameCount, cores);
    // Raw frames take much space, and the captures that follow do not need them.
    fs::remove(dump);
    for (int renderers : {1, 2}) {
      // An empty path leaves PATH as it is, so this capture uses the real ffmpeg.
      const Run both = timed(captureCommand(program, scratch + "/z.mp4", w, h, fps, start, renderers), "");
      printRow(renderers == 1 ? "capture, 1 renderer" : "capture, 2 renderers", both, plan.frameCount, cores);
    }
  }

  const CapturePlan uhd = planCapture(300.0, 60);
  const Run big = timed(captureCommand(program, scratch + "/uhd.mp4", 3840, 2160, 60, 300.0, 2), "");
  printRow("3840x2160 60 fps, beat 300 on", big, uhd.frameCount, cores);
  if (big.exitCode == 0) std::printf("  %-28s %.3f s a frame\n", "", big.wallSeconds / uhd.frameCount);

  if (whole) {
    const CapturePlan all = planCapture(0.0, 30);
    std::printf(" the whole demo, 1280x720 at 30 fps, %lld frames:\n", static_cast<long long>(all.frameCount));
    for (int renderers : {2, 1}) {
      const Run demo = timed(captureCommand(program, scratch + "/whole.mp4", 1280, 720, 30, 0.0, renderers), "");
      printRow(renderers == 1 ? "capture, 1 renderer" : "capture, 2 renderers", demo, all.frameCount, cores);
    }
  }
  getloadavg(load, 3);
  std::printf(" load average %.1f at the end\n", load[0]);
  std::error_code error;
  // With an error code given, a failed removal does not throw and the results already printed
  // stand.
  fs::remove_all(scratch, error);
  return 0;
}
