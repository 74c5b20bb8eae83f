#pragma once
// A capture's output file as this run found it, and the removal of what this run wrote there
// when the capture fails or is stopped before its first frame.
#include <cstdint>
#include <filesystem>
#include <string>

// What was at the output path before ffmpeg started. ffmpeg truncates an existing file as it
// opens its output, before the first frame: a file whose size and time of change are still
// these was not touched and is not this run's to remove.
struct OutputBefore {
  bool lookedAt = false;  // false: ffmpeg never started (raw frames, or a failure before it)
  bool existed = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  std::filesystem::file_time_type began{};  // a second before ffmpeg started: pictures changed
                                            // since are this run's
};

// Right before ffmpeg starts on `path`.
OutputBefore lookAtOutput(const std::string& path);

// What this run wrote at `path` (named so in the messages), once ffmpeg has ended: of a video,
// the file when this run made or overwrote it (a file that was there before and is unchanged is
// left); of an image sequence, the pictures of frames firstFrame to firstFrame + written that
// changed since `before.began` (pictures of other runs are left). Nothing when ffmpeg never
// started. Each removal is said on standard error.
void removeOutputOfThisRun(const std::string& path, const OutputBefore& before, std::int64_t firstFrame,
                           std::int64_t written);

// The output's name as it stands from the current directory, which the data folder may change:
// absolute for a file, "-" (standard output) as it is.
std::string captureOutputPath(const std::string& captureFile);
