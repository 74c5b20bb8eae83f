/*
 * Checks that ffmpeg can serve a capture, builds its command line and starts it. findEncoder
 * yields the program path that startEncoder is later given. The input size comes from screenWidth
 * and screenHeight, which must already hold the supersampled size by then, because ffmpegArguments
 * divides it to get the output size.
 */
#include "capture/capture_encoder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "capture/capture_outcome.h"
#include "os/files.h"
#include "show/command_line.h"
#include "show/exit_codes.h"
#include "show/globals.h"
#include "show/music.h"

namespace {

std::string formatSeconds(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  return text;
}

// Asks ffmpeg once whether it has the encoders the output needs.
int checkEncoders(const std::string& ffmpeg, const std::string& outputName) {
  std::string list;
  std::string error;
  const int status = platform::runForOutput(ffmpeg, {"ffmpeg", "-hide_banner", "-encoders"}, &list, &error);
  if (status != 0) {
    std::fprintf(stderr, "capture: '%s -encoders' failed (%s)\n", ffmpeg.c_str(),
                 error.empty() ? ("exit code " + std::to_string(status)).c_str() : error.c_str());
    return exitCapture;
  }
  // A format that needs no encoders gives an empty list and passes.
  for (const std::string& encoder : captureEncoders(captureFormat(outputName))) {
    if (listsEncoder(list, encoder)) continue;
    std::fprintf(stderr, "capture: %s cannot write '%s': it has no %s encoder\n", ffmpeg.c_str(),
                 outputName.c_str(), encoder.c_str());
    return exitCapture;
  }
  return 0;
}

}  // namespace

std::vector<std::string> ffmpegArguments(int width, int height, int fps, double audioStart,
                                         const std::string& musicPath, const std::string& outputPath,
                                         const EncoderSettings& settings, std::int64_t firstFrame) {
  // ffmpeg applies options to the next file named, so the raw format, size and rate must stand
  // before pipe:0: raw frames carry no header to tell them.
  std::vector<std::string> args = {
      "ffmpeg", "-hide_banner", "-nostats", "-loglevel", "error", "-y",
      "-f", "rawvideo", "-pix_fmt", "bgra",
      "-video_size", std::to_string(width) + "x" + std::to_string(height),
      "-framerate", std::to_string(fps), "-i", "pipe:0"};
  const bool images = captureFormat(outputPath) == CaptureFormat::ImageSequence;
  if (!images) {
    // -ss stands before its -i and so seeks in the music. apad makes the sound endless, which
    // leaves the video as the shortest stream; without it, music that ran out first would cut the
    // picture short.
    args.insert(args.end(), {"-ss", formatSeconds(audioStart), "-i", "file:" + musicPath, "-map", "0:v:0", "-map",
                             "1:a:0", "-af", "apad", "-shortest"});
  }
  // A factor below 1 counts as 1, which also rules out a division by zero. Frames of 3840x2160 at
  // factor 2 give 1920x1080.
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

int findEncoder(const std::string& outputName, std::string* ffmpeg) {
  *ffmpeg = platform::findOnPath("ffmpeg");
  if (ffmpeg->empty()) return failCapture("ffmpeg not found on PATH (on Debian: apt-get install ffmpeg)");
  if (const int failure = checkEncoders(*ffmpeg, outputName)) return failure;
  // Opened only to learn whether it can be read; ffmpeg is given the name, not this handle.
  std::FILE* music = platform::openFile(musicFile, "r");
  if (!music) {
    std::fprintf(stderr, "%s: %s\nError: Failed to load music\n", musicFile, std::strerror(errno));
    return exitData;
  }
  std::fclose(music);
  return 0;
}

bool startEncoder(platform::PipedProcess& encoder, const std::string& ffmpeg, const CommandLine& line,
                  const CapturePlan& plan, const std::string& outputPath, std::string* error) {
  EncoderSettings settings;
  settings.crf = line.crf;
  settings.preset = line.preset;
  settings.supersample = line.supersample;
  // The process is fed frames of exactly this size, so the globals must not change while it runs.
  return encoder.start(ffmpeg,
                       ffmpegArguments(screenWidth, screenHeight, line.fps, plan.audioStart, musicFile, outputPath,
                                       settings, plan.firstFrame),
                       error);
}
