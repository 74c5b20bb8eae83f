/*
 * Refuses a capture that cannot work before anything is opened, then decides how its frames are
 * split between processes. checkCapture returns at the first broken rule, so a later check can
 * rely on the format found by the earlier ones. renderersToStart gives the number of processes
 * wanted; framesOfThisProcess is then asked with the number of others in hand. Both give a share
 * precedence over the renderer options, so a share starts none of its own.
 */
#include "capture/capture_options.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "capture/capture_format.h"
#include "capture/capture_outcome.h"
#include "capture/capture_plan.h"
#include "os/files.h"
#include "show/command_line.h"
#include "show/exit_codes.h"
#include "show/globals.h"

namespace fs = std::filesystem;

int checkCapture(const CommandLine& line) {
  const std::string& name = line.captureFile;
  const CaptureFormat format = captureFormat(name);
  if (!captureFormatWritten(format)) {
    std::fprintf(stderr, "--capture: '%s' is not a file the capture writes; name it %s\n", name.c_str(),
                 writtenCaptureFiles);
    return exitCommandLine;
  }
  const fs::path folder = platform::pathFromUtf8(name).parent_path();
  std::error_code error;
  // A bare file name has no parent path and means the current directory, so only a named folder is
  // looked up.
  if (!folder.empty() && !fs::is_directory(folder, error)) {
    std::fprintf(stderr, "--capture: '%s': there is no folder %s\n", name.c_str(),
                 platform::utf8FromPath(folder).c_str());
    return exitCommandLine;
  }
  const bool stored = format == CaptureFormat::ImageSequence || format == CaptureFormat::RawFrames;
  const char* const storedAs =
      format == CaptureFormat::RawFrames ? "raw frames are not encoded" : "images are stored without loss";
  // Formats without a crf have a maximum of -1: an unset crf of -1 passes for them, while even 0
  // is refused.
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
  if (planCapture(line.startBeat, line.fps, line.endBeat).frameCount == 0) {
    return failCapture(line.endBeat == noEndBeat
                           ? "no frame to capture between the start beat and the end of the demo"
                           : "no frame to capture between the start beat and the end beat (--end)");
  }
  if (!stored && (screenWidth % 2 != 0 || screenHeight % 2 != 0)) {
    std::fprintf(stderr, "--res: %dx%d cannot be captured: 4:2:0 video needs an even width and height\n",
                 screenWidth, screenHeight);
    return exitCommandLine;
  }
  return 0;
}

int rendererCount(int asked, std::int64_t frames, unsigned cores) {
  const int wanted = asked > 0 ? asked : (cores >= 2 ? 2 : 1);
  // The outer max keeps this process drawing even for zero frames; asked 4 with 3 frames gives 3.
  return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(wanted, frames)));
}

bool drawsAShare(const CommandLine& line) { return line.shares > 1; }

int renderersToStart(const CommandLine& line, std::int64_t frames, unsigned cores) {
  return drawsAShare(line) ? 1 : rendererCount(line.renderers, frames, cores);
}

std::int64_t FrameShare::countOf(std::int64_t frames) const {
  // Rounds up, so that a last incomplete round counts: 10 frames at offset 1, step 4 give (10 - 1
  // + 3) / 4 = 3, namely frames 1, 5 and 9.
  return frames > offset ? (frames - offset + step - 1) / step : 0;
}

FrameShare framesOfThisProcess(const CommandLine& line, std::size_t otherRenderers) {
  if (drawsAShare(line)) return {line.share, line.shares};
  // Uses the renderers in hand, not the number asked for: with none, the step is 1 and this
  // process draws every frame.
  return {0, static_cast<int>(otherRenderers) + 1};
}
