/*
 * Writes one timing line per frame to a file named by an environment variable. openFrameLog() sets
 * the shared frameLog handle, and logFrame() returns at once while it is null, so callers need no
 * check.
 */
#include "app/frame_log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os/files.h"

namespace {

std::FILE* frameLog = nullptr;

long long nanoseconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

void openFrameLog() {
  const char* path = std::getenv("DEMO_FRAME_LOG");
  // A second call keeps the file already open.
  if (path == nullptr || *path == '\0' || frameLog != nullptr) return;
  frameLog = platform::openFile(path, "w");
  if (frameLog == nullptr) {
    std::fprintf(stderr, "DEMO_FRAME_LOG: cannot write '%s': %s\n", path, std::strerror(errno));
    return;
  }
  std::setvbuf(frameLog, nullptr, _IOLBF, 0);  // whole lines, readable while the demo runs
}

void logFrame(std::chrono::steady_clock::time_point clockRead, std::chrono::steady_clock::time_point swapped,
              double beat, std::int64_t leadBytes) {
  if (frameLog == nullptr) return;
  // 17 significant digits let the beat be read back as the same double.
  std::fprintf(frameLog, "%lld %lld %.17g %lld\n", nanoseconds(clockRead), nanoseconds(swapped), beat,
               static_cast<long long>(leadBytes));
}
