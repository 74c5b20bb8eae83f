#include "capture/capture.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "capture/capture_format.h"
#include "capture/capture_renderers.h"
#include "capture/capture_writer.h"
#include "show/command_line.h"
#include "show/exit_codes.h"
#include "show/frame.h"
#include "show/app_window.h"
#include "show/globals.h"
#include "show/music.h"
#include "show/startup.h"
#include "gfx/frame_readback.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/stop_signals.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

std::string formatSeconds(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  return text;
}

std::string minutesAndSeconds(double seconds) {
  const long whole = std::lround(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

int fail(const char* text) {
  std::fprintf(stderr, "capture: %s\n", text);
  return exitCapture;
}

// True when the window asks to stop: closed, or Escape. Other messages are dropped: without a
// playing music stream there is nothing to seek.
bool stopRequestedByWindow() {
  bool stop = false;
  platform::Message message;
  while (platform::peekMessage(message)) {
    if (message.kind == platform::MessageKind::Close) stop = true;
    if (message.kind == platform::MessageKind::KeyDown && message.key == platform::keyEscape) stop = true;
  }
  return stop;
}

// What was at the output path before ffmpeg started. ffmpeg truncates an existing file as it
// opens its output, before the first frame: a file whose size and time of change are still
// these was not touched and is not this run's to remove.
struct OutputBefore {
  bool existed = false;
  std::uintmax_t size = 0;
  fs::file_time_type modified{};
};

OutputBefore lookAtOutput(const std::string& name) {
  OutputBefore before;
  const fs::path path = platform::pathFromUtf8(name);
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return before;
  before.existed = true;
  before.size = fs::file_size(path, error);
  before.modified = fs::last_write_time(path, error);
  return before;
}

// After a failed capture, or one stopped before its first frame: removes the output when this
// run made or overwrote it, and leaves a file that was there before and is unchanged.
void removeOutputOfThisRun(const std::string& name, const OutputBefore& before) {
  const fs::path path = platform::pathFromUtf8(name);
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return;
  if (before.existed && fs::file_size(path, error) == before.size && fs::last_write_time(path, error) == before.modified) {
    return;
  }
  if (fs::remove(path, error)) std::fprintf(stderr, "capture: removed the unfinished %s\n", name.c_str());
}

// After a failed image sequence: removes the pictures of frames first..last that this run wrote
// (changed since `began`); pictures of other runs are left.
void removeImagesOfThisRun(const std::string& path, std::int64_t first, std::int64_t last,
                           fs::file_time_type began) {
  std::int64_t removed = 0;
  for (std::int64_t frame = first; frame <= last; ++frame) {
    const fs::path file = platform::pathFromUtf8(imageSequenceFile(path, frame));
    std::error_code error;
    if (fs::is_regular_file(file, error) && fs::last_write_time(file, error) >= began && fs::remove(file, error)) {
      ++removed;
    }
  }
  if (removed > 0) {
    std::fprintf(stderr, "capture: removed the %lld pictures of the unfinished %s\n", static_cast<long long>(removed),
                 path.c_str());
  }
}

// Asks ffmpeg once, before anything opens, whether it has the encoders the output needs.
int checkEncoders(const std::string& ffmpeg, const std::string& outputName) {
  std::string list;
  std::string error;
  const int status = platform::runForOutput(ffmpeg, {"ffmpeg", "-hide_banner", "-encoders"}, &list, &error);
  if (status != 0) {
    std::fprintf(stderr, "capture: '%s -encoders' failed (%s)\n", ffmpeg.c_str(),
                 error.empty() ? ("exit code " + std::to_string(status)).c_str() : error.c_str());
    return exitCapture;
  }
  for (const std::string& encoder : captureEncoders(captureFormat(outputName))) {
    if (listsEncoder(list, encoder)) continue;
    std::fprintf(stderr, "capture: %s cannot write '%s': it has no %s encoder\n", ffmpeg.c_str(),
                 outputName.c_str(), encoder.c_str());
    return exitCapture;
  }
  return 0;
}

// Frames read back but not yet copied out (the read of one overlaps the drawing of the next),
// and frame buffers queued for the encoder: enough to ride out a slow frame on either side.
constexpr int readbackDepth = 2;
constexpr int writerSlots = 3;

}  // namespace

std::vector<std::string> ffmpegArguments(int width, int height, int fps, double audioStart,
                                         const std::string& musicPath, const std::string& outputPath,
                                         const EncoderSettings& settings, std::int64_t firstFrame) {
  std::vector<std::string> args = {
      "ffmpeg", "-hide_banner", "-nostats", "-loglevel", "error", "-y",
      "-f", "rawvideo", "-pix_fmt", "bgra",
      "-video_size", std::to_string(width) + "x" + std::to_string(height),
      "-framerate", std::to_string(fps), "-i", "pipe:0"};
  const bool images = captureFormat(outputPath) == CaptureFormat::ImageSequence;
  if (!images) {
    args.insert(args.end(), {"-ss", formatSeconds(audioStart), "-i", "file:" + musicPath, "-map", "0:v:0", "-map",
                             "1:a:0", "-af", "apad", "-shortest"});
  }
  const int n = settings.supersample > 1 ? settings.supersample : 1;
  const std::vector<std::string> output = captureOutputArguments(outputPath, width / n, height / n, settings);
  args.insert(args.end(), output.begin(), output.end());
  if (images) {
    args.insert(args.end(), {"-start_number", std::to_string(firstFrame), "file:" + imageSequencePattern(outputPath)});
  } else {
    args.push_back("file:" + outputPath);
  }
  return args;
}

std::string progressLine(std::int64_t done, std::int64_t total, double elapsedSeconds) {
  constexpr int barWidth = 24;
  const double fraction = total > 0 ? static_cast<double>(done) / total : 1.0;
  const int filled = static_cast<int>(fraction * barWidth);
  const double rate = elapsedSeconds > 0 ? done / elapsedSeconds : 0.0;
  std::string line = "frame " + std::to_string(done) + "/" + std::to_string(total) + " [";
  line += std::string(filled, '#') + std::string(barWidth - filled, '.') + "]";
  char tail[96];
  std::snprintf(tail, sizeof tail, " %5.1f%%  %5.1f fps  %s left", fraction * 100.0, rate,
                rate > 0 ? minutesAndSeconds((total - done) / rate).c_str() : "?:??");
  return line + tail;
}

int checkCapture(const CommandLine& line) {
  const std::string& name = line.captureFile;
  if (!captureFormatWritten(captureFormat(name))) {
    std::fprintf(stderr, "--capture: '%s' is not a file the capture writes; name it %s\n", name.c_str(),
                 writtenCaptureFiles);
    return exitCommandLine;
  }
  const fs::path folder = platform::pathFromUtf8(name).parent_path();
  std::error_code error;
  if (!folder.empty() && !fs::is_directory(folder, error)) {
    std::fprintf(stderr, "--capture: '%s': there is no folder %s\n", name.c_str(),
                 platform::utf8FromPath(folder).c_str());
    return exitCommandLine;
  }
  const CaptureFormat format = captureFormat(name);
  const bool stored = format == CaptureFormat::ImageSequence || format == CaptureFormat::RawFrames;
  const char* const storedAs =
      format == CaptureFormat::RawFrames ? "raw frames are not encoded" : "images are stored without loss";
  if (line.crf > maxCrfOf(format)) {
    if (stored) {
      std::fprintf(stderr, "--crf: '%d' does not apply to '%s': %s\n", line.crf, name.c_str(), storedAs);
    } else {
      std::fprintf(stderr, "--crf: '%d' is out of range for '%s' (0 to %d)\n", line.crf, name.c_str(), maxCrfOf(format));
    }
    return exitCommandLine;
  }
  if (!line.preset.empty() && stored) {
    std::fprintf(stderr, "--preset: '%s' does not apply to '%s': %s\n", line.preset.c_str(), name.c_str(), storedAs);
    return exitCommandLine;
  }
  if (line.shares > 1 && format != CaptureFormat::RawFrames) {
    std::fprintf(stderr, "--share: applies to raw frames only (--capture -), not to '%s'\n", name.c_str());
    return exitCommandLine;
  }
  const CapturePlan plan = planCapture(line.startBeat, line.fps, line.endBeat);
  if (plan.frameCount == 0) {
    return fail(line.endBeat == noEndBeat ? "no frame to capture between the start beat and the end of the demo"
                                          : "no frame to capture between the start beat and the end beat (--end)");
  }
  if (!stored && (screenWidth % 2 != 0 || screenHeight % 2 != 0)) {
    std::fprintf(stderr, "--res: %dx%d cannot be captured: 4:2:0 video needs an even width and height\n",
                 screenWidth, screenHeight);
    return exitCommandLine;
  }
  return 0;
}

int runCapture(const CommandLine& line, const std::string& outputPath) {
  const CapturePlan plan = planCapture(line.startBeat, line.fps, line.endBeat);
  const bool raw = captureFormat(outputPath) == CaptureFormat::RawFrames;
  const bool share = line.shares > 1;  // one of a capture's other renderers
  const bool images = captureFormat(outputPath) == CaptureFormat::ImageSequence;
  std::string ffmpeg;
  if (!raw) {
    ffmpeg = platform::findOnPath("ffmpeg");
    if (ffmpeg.empty()) return fail("ffmpeg not found on PATH (on Debian: apt-get install ffmpeg)");
    if (const int failure = checkEncoders(ffmpeg, line.captureFile)) return failure;
    if (std::FILE* music = platform::openFile(musicFile, "r")) {
      std::fclose(music);
    } else {
      std::fprintf(stderr, "%s: %s\nError: Failed to load music\n", musicFile, std::strerror(errno));
      return exitData;
    }
  }

  // Ctrl+C and SIGTERM end the capture in order; a second one ends the process at once (the
  // encoder still finalises the file when its input closes). A failed write reports an ended
  // encoder.
  platform::installStopSignals();
  platform::preferOffscreenVideoWithoutDisplay();  // no display needed for a capture
  if (raw && !platform::claimStandardOutput()) {
    return fail((std::string("standard output cannot be written: ") + std::strerror(errno)).c_str());
  }
  // This process draws frames firstFrame + offset + k x step; the others, started before this
  // one's start-up so that theirs runs alongside, draw the rest.
  const int offset = share ? line.share : 0;
  const int renderers = share ? 1 : rendererCount(line.renderers, plan.frameCount, std::thread::hardware_concurrency());
  std::vector<std::unique_ptr<platform::ProducingProcess>> others = startOtherRenderers(renderers, line, plan);
  const int step = share ? line.shares : static_cast<int>(others.size()) + 1;
  const std::int64_t ownFrames = plan.frameCount > offset ? (plan.frameCount - offset + step - 1) / step : 0;

  // Every render target and pass at the supersampled size; the encoder scales it down.
  screenWidth = line.width * line.supersample;
  screenHeight = line.height * line.supersample;
  StartupConfig config;  // a plain window whose swaps never wait, no music
  config.window = WindowKind::Windowed;
  config.music = false;
  config.shown = !raw;
  if (const int failure = startUp(config)) return failure;
  if (platform::stopSignal() != 0) {
    std::fprintf(stderr, "capture: stopped before the first frame; %s not written\n", line.captureFile.c_str());
    return exitInterrupted;
  }

  const OutputBefore before = raw ? OutputBefore{} : lookAtOutput(outputPath);
  const fs::file_time_type imagesBegan = fs::file_time_type::clock::now() - std::chrono::seconds(1);
  const auto removeOutput = [&](std::int64_t writtenFrames) {
    if (raw) return;
    if (images) {
      removeImagesOfThisRun(outputPath, plan.firstFrame, plan.firstFrame + writtenFrames, imagesBegan);
    } else {
      removeOutputOfThisRun(outputPath, before);
    }
  };
  platform::PipedProcess encoder;
  CaptureWriter::Sink sink = platform::writeClaimedOutput;
  if (!raw) {
    std::string error;
    EncoderSettings settings;
    settings.crf = line.crf;
    settings.preset = line.preset;
    settings.supersample = line.supersample;
    if (!encoder.start(ffmpeg,
                       ffmpegArguments(screenWidth, screenHeight, line.fps, plan.audioStart, musicFile, outputPath,
                                       settings, plan.firstFrame),
                       &error)) {
      return fail(error.c_str());
    }
    sink = [&encoder](const void* frame, std::size_t bytes) { return encoder.write(frame, bytes); };
  }

  FrameReadback readback(screenWidth, screenHeight, readbackDepth);
  const platform::ObservedPresents observed(appWindow->window, &readback);
  std::vector<CaptureWriter::Source> sources;
  for (const auto& other : others) {
    sources.push_back([process = other.get()](void* frame, std::size_t bytes) { return process->read(frame, bytes); });
  }
  CaptureWriter writer(sink, readback.frameBytes(), writerSlots, std::move(sources),
                       others.empty() ? -1 : plan.frameCount);
  const auto began = std::chrono::steady_clock::now();
  auto shown = began - std::chrono::seconds(1);
  const auto showProgress = [&](std::int64_t done, bool force) {
    if (share) return;  // the capture that started this one shows the progress
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - shown < std::chrono::milliseconds(200)) return;
    shown = now;
    const double elapsed = std::chrono::duration<double>(now - began).count();
    std::fprintf(stderr, "\r%s ", progressLine(done, plan.frameCount, elapsed).c_str());
    std::fflush(stderr);
  };
  // Hands the oldest frame read back to the writer; false when the encoder no longer reads.
  const auto passOn = [&]() {
    std::uint8_t* slot = writer.acquire();
    if (!slot) return false;
    const bool ok = readback.take(slot);
    if (ok) writer.submit();
    return ok;
  };

  std::int64_t drawn = 0;
  bool encoderGone = false;
  bool interrupted = false;
  for (; drawn < ownFrames; ++drawn) {
    if (platform::stopSignal() != 0 || stopRequestedByWindow()) {
      interrupted = true;
      break;
    }
    if (readback.full() && !passOn()) {
      encoderGone = true;
      break;
    }
    drawFrameAt(captureBeat(plan.firstFrame + offset + drawn * step, line.fps));
    showProgress(std::min(plan.frameCount, (drawn + 1) * step), false);
  }
  // The frames still in the read-back ring follow the last one drawn.
  while (!encoderGone && readback.taken() < readback.presented()) {
    if (!passOn()) encoderGone = true;
  }
  if (!writer.finish()) encoderGone = true;
  const std::int64_t done = writer.written();
  const int failedRenderer = writer.failedRenderer();
  // The other renderers' output closes here: one still drawing stops at its next frame.
  std::vector<int> otherStatus;
  for (const auto& other : others) otherStatus.push_back(other->finish());
  showProgress(done, true);
  if (!share) std::fputc('\n', stderr);

  const int status = raw ? 0 : encoder.finish();
  if (interrupted && done == 0) {  // whatever ffmpeg made of no frame at all
    removeOutput(done);
    std::fprintf(stderr, "capture: stopped before the first frame; %s not written\n", line.captureFile.c_str());
    return exitInterrupted;
  }
  if (failedRenderer > 0) {
    removeOutput(done);
    char text[240];
    std::snprintf(text, sizeof text,
                  "renderer %d of %d (frames %lld, %lld, ...) ended before frame %lld (exit code %d); see its "
                  "message above, or capture with --renderers 1",
                  failedRenderer + 1, step, static_cast<long long>(plan.firstFrame + failedRenderer),
                  static_cast<long long>(plan.firstFrame + failedRenderer + step),
                  static_cast<long long>(plan.firstFrame + done), otherStatus[failedRenderer - 1]);
    return fail(text);
  }
  if (encoderGone && raw) {
    if (share) return exitCapture;  // the capture that started this one has stopped reading
    char text[160];
    std::snprintf(text, sizeof text, "standard output was closed after %lld frames", static_cast<long long>(done));
    return fail(text);
  }
  if (encoderGone || status != 0) {
    removeOutput(done);
    char text[160];
    std::snprintf(text, sizeof text, "ffmpeg failed (exit code %d; frames written: %lld); see its message above",
                  status, static_cast<long long>(done));
    return fail(text);
  }
  if (share) return interrupted ? exitInterrupted : 0;
  const std::string written =
      raw                  ? std::string("standard output")
      : images && done > 0 ? imageSequenceFile(line.captureFile, plan.firstFrame) + " to " +
                                 imageSequenceFile(line.captureFile, plan.firstFrame + done - 1)
                           : line.captureFile;
  std::fprintf(stderr, "capture: %s %s: %lld frames, %.2f s at %d fps\n",
               interrupted ? "stopped early, wrote" : "wrote", written.c_str(),
               static_cast<long long>(done), static_cast<double>(done) / line.fps, line.fps);
  return interrupted ? exitInterrupted : 0;
}
