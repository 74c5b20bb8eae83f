/*
 * Formats the progress of a capture and redraws it in place, limiting how often it is printed.
 * progressLine only computes text; CaptureProgress keeps the clock and decides whether to print.
 */
#include "capture/capture_progress.h"

#include <cmath>
#include <cstdio>

namespace {

std::string minutesAndSeconds(double seconds) {
  // Rounds before splitting, so the seconds never read 60: 119.6 becomes 120 and prints 2:00.
  const long whole = std::lround(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string progressLine(std::int64_t done, std::int64_t total, double elapsedSeconds) {
  constexpr int barWidth = 24;
  // An empty capture counts as complete, which also avoids dividing by zero.
  const double fraction = total > 0 ? static_cast<double>(done) / total : 1.0;
  const int filled = static_cast<int>(fraction * barWidth);
  const double rate = elapsedSeconds > 0 ? done / elapsedSeconds : 0.0;
  std::string line = "frame " + std::to_string(done) + "/" + std::to_string(total) + " [";
  // Needs done between 0 and total, or one of the two lengths would be negative. 50 of 200 frames
  // fill 6 of the 24 places.
  line += std::string(filled, '#') + std::string(barWidth - filled, '.') + "]";
  char tail[96];
  std::snprintf(tail, sizeof tail, " %5.1f%%  %5.1f fps  %s left", fraction * 100.0, rate,
                rate > 0 ? minutesAndSeconds((total - done) / rate).c_str() : "?:??");
  return line + tail;
}

// Setting lastShown_ a second back lets the first show() through the 200 ms limit.
CaptureProgress::CaptureProgress(std::int64_t total, bool shown)
    : total_(total),
      shown_(shown),
      began_(std::chrono::steady_clock::now()),
      lastShown_(began_ - std::chrono::seconds(1)) {}

void CaptureProgress::show(std::int64_t done, bool force) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastShown_ < std::chrono::milliseconds(200)) return;
  lastShown_ = now;
  const double elapsed = std::chrono::duration<double>(now - began_).count();
  std::fprintf(stderr, "\r%s ", progressLine(done, total_, elapsed).c_str());
  std::fflush(stderr);
}

void CaptureProgress::finish(std::int64_t done) {
  show(done, true);
  if (shown_) std::fputc('\n', stderr);
}
