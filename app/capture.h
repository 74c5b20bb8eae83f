#pragma once
// Offline capture to a video file: every frame is drawn at a beat computed from its number,
// never from a clock, read back from the window and piped as raw RGB24 to ffmpeg, which muxes
// it with "mzk.mp3" into H.264 (yuv420p) + AAC. No sound device is used.
#include <cstdint>
#include <string>
#include <vector>

struct CommandLine;

// Frame k shows beat k / fps * 2.5, in double, left to right (2.5 beats a second).
double captureBeat(std::int64_t frame, int fps);

struct CapturePlan {
  std::int64_t firstFrame = 0;  // the first frame whose beat is >= the start beat
  std::int64_t frameCount = 0;  // frames from firstFrame until the timeline asks to quit
  double audioStart = 0.0;      // seconds into the music: firstFrame / fps
};

// Frames keep their numbers whatever the start: a capture from a later beat holds the same
// frames as the end of a whole one.
CapturePlan planCapture(double startBeat, int fps);

// The ffmpeg command (argv[0] = "ffmpeg"): raw RGB24 width x height frames at fps on standard
// input, the music from audioStart as second input padded with silence, cut to the video's
// length. The output name is handed over with "file:" so that no name is taken as an option
// or a protocol; an existing file is overwritten.
std::vector<std::string> ffmpegArguments(int width, int height, int fps, double audioStart,
                                         const std::string& musicPath, const std::string& outputPath);

// The progress line: frame, bar, percent, frames a second and time left.
std::string progressLine(std::int64_t done, std::int64_t total, double elapsedSeconds);

// Runs a whole capture for the parsed command line (screenWidth/screenHeight already set).
// Returns 0, exitInterrupted after Ctrl+C, or the exit code of the failure.
int runCapture(const CommandLine& line);
