/*
 * Records what stood at the output path before ffmpeg runs, and later uses that record to delete
 * only what this run produced. lookAtOutput has to come before ffmpeg opens the file, and
 * removeOutputOfThisRun after ffmpeg has ended. A video is judged by its size and time of change,
 * the pictures of a sequence by time alone. File system queries take an error_code, so a failed
 * query does not throw.
 */
#include "capture/capture_output.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "capture/capture_format.h"
#include "os/files.h"

namespace fs = std::filesystem;

namespace {

void removeFileOfThisRun(const std::string& name, const OutputBefore& before) {
  const fs::path path = platform::pathFromUtf8(name);
  std::error_code error;
  // Only a regular file is ever removed; a folder or a device of that name is left alone.
  if (!fs::is_regular_file(path, error)) return;
  if (before.existed && fs::file_size(path, error) == before.size && fs::last_write_time(path, error) == before.modified) {
    return;
  }
  if (fs::remove(path, error)) std::fprintf(stderr, "capture: removed the unfinished %s\n", name.c_str());
}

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

}  // namespace

OutputBefore lookAtOutput(const std::string& name) {
  OutputBefore before;
  before.lookedAt = true;
  const fs::path path = platform::pathFromUtf8(name);
  std::error_code error;
  if (fs::is_regular_file(path, error)) {
    before.existed = true;
    before.size = fs::file_size(path, error);
    before.modified = fs::last_write_time(path, error);
  }
  // The margin still catches a new picture whose file time is rounded down by less than a second.
  before.began = fs::file_time_type::clock::now() - std::chrono::seconds(1);
  return before;
}

void removeOutputOfThisRun(const std::string& path, const OutputBefore& before, std::int64_t firstFrame,
                           std::int64_t written) {
  if (!before.lookedAt) return;
  if (captureFormat(path) == CaptureFormat::ImageSequence) {
    // The range includes one frame past those written whole, as ffmpeg may have begun its picture:
    // first frame 0 with 3 written checks 0 to 3. A missing picture is simply skipped.
    removeImagesOfThisRun(path, firstFrame, firstFrame + written, before.began);
  } else {
    removeFileOfThisRun(path, before);
  }
}

std::string captureOutputPath(const std::string& captureFile) {
  if (captureFormat(captureFile) == CaptureFormat::RawFrames) return captureFile;
  return platform::utf8FromPath(fs::absolute(platform::pathFromUtf8(captureFile)));
}
