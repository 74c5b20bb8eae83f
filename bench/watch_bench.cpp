// The watch of --watch measured on SDL's offscreen driver, in a copy of the data folder:
//   - one poll of the watched files (23 status queries), median of 1000;
//   - the frame time at beat 264.5 (the greetings look) with the watch polled when due before every frame
//     and without, median and mean of blocks of frames taken in turn;
//   - the time from saving the look (post_end.frag, a flat colour, written whole and renamed into
//     place) to the end of the first frame presented with it, median of ten saves made at times
//     spread over the poll interval.
//
//   demo_watch_bench [--data DIR] [--frames N] [--res W H]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/watch.h"
#include "bench/stats.h"
#include "bench/on_data_copy.h"
#include "show/app_window.h"
#include "show/frame.h"
#include "show/globals.h"
#include "support/frame_grab.h"
#include "window/window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double beat = 264.5;  // the third greeting: post_end.frag

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }


// The look saved as one flat colour, written whole and renamed into place as editors do.
void saveFlatLook(int red, int green) {
  {
    std::ofstream out("post_end.frag.new", std::ios::binary);
    out << "#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = vec4(" << red << ".0, " << green
        << ".0, 0.0, 1.0); }\n";
  }
  std::filesystem::rename("post_end.frag.new", "post_end.frag");
}

bool centreIs(const FrameGrabber& grab, int red, int green) {
  const std::size_t at = (static_cast<std::size_t>(grab.height / 2) * grab.width + grab.width / 2) * 3;
  return grab.pixels.size() > at + 2 && (grab.pixels[at] > 200) == (red == 1) && (grab.pixels[at + 1] > 200) == (green == 1);
}

}  // namespace

int main(int argc, char** argv) {
  OnDataCopyOptions options{DEMO_SOURCE_DIR "/data", 600};
  if (!readOnDataCopyOptions(argc, argv, "demo_watch_bench", 10, options)) return 2;
  std::filesystem::path copy;
  if (const int failure = startOnDataCopy(options, "demo_watch_bench", &copy)) return failure;
  const int frames = options.frames;
  const int width = options.width;
  const int height = options.height;

  int reports = 0;
  WatchActions actions = demoWatchActions();
  actions.report = [&](const std::string&) { ++reports; };
  Watch watch(platform::FilePoll(watchedFiles()), actions);

  // One poll.
  platform::FilePoll poll(watchedFiles());
  std::vector<double> polls;
  for (int i = 0; i < 1000; ++i) {
    const auto from = Clock::now();
    if (!poll.changed().empty()) return 1;
    polls.push_back(milliseconds(Clock::now() - from) * 1000.0);
  }
  std::printf("poll of %zu files: median %.1f us\n", watchedFiles().size(), median(polls));

  // Frames with and without the watch, in blocks taken in turn.
  std::vector<double> with;
  std::vector<double> without;
  for (int i = 0; i < 10; ++i) drawFrameAt(beat);  // warm up
  for (int block = 0; block < 10; ++block) {
    for (const bool watching : {true, false}) {
      for (int i = 0; i < frames / 10; ++i) {
        const auto from = Clock::now();
        if (watching) watch.pollWhenDue(from);
        drawFrameAt(beat);
        (watching ? with : without).push_back(milliseconds(Clock::now() - from));
      }
    }
  }
  std::printf("frame at %dx%d, %zu frames each: with the watch median %.3f ms mean %.3f ms; without median %.3f ms mean %.3f ms\n",
              width, height, with.size(), median(with), mean(with), median(without), mean(without));

  // From a save to the first frame presented with it.
  FrameGrabber grab(screenWidth, screenHeight);
  const platform::ObservedPresents observed(appWindow->window, &grab);
  std::vector<double> latencies;
  for (int save = 0; save < 10; ++save) {
    // Saves spread over the poll interval: frames drawn for save x 20 ms first.
    const auto wait = Clock::now() + std::chrono::milliseconds(20 * save);
    while (Clock::now() < wait) {
      watch.pollWhenDue(Clock::now());
      drawFrameAt(beat);
    }
    const int red = save % 2;
    const int green = 1 - red;
    saveFlatLook(red, green);
    const auto saved = Clock::now();
    do {
      watch.pollWhenDue(Clock::now());
      drawFrameAt(beat);
    } while (!centreIs(grab, red, green) && Clock::now() - saved < std::chrono::seconds(10));
    if (!centreIs(grab, red, green)) {
      std::fprintf(stderr, "demo_watch_bench: save %d never showed\n", save);
      return 1;
    }
    latencies.push_back(milliseconds(Clock::now() - saved));
  }
  std::printf("save to first frame shown, 10 saves: median %.1f ms (min %.1f, max %.1f); %d reports\n",
              median(latencies), *std::min_element(latencies.begin(), latencies.end()),
              *std::max_element(latencies.begin(), latencies.end()), reports);
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(copy);
  return 0;
}
