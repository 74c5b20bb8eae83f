// The show file measured on SDL's offscreen driver, in a copy of the data folder:
//   - the frame time at three beats (the city, the field, the greetings) with the shipped
//     show.txt in force, with the built-in running order, and with every track keyed (a key
//     every beat, 304 a track, every track but look.time: each frame reads them all), median and mean of
//     blocks of frames taken in turn, in one process;
//   - the reload of --watch (read, parse, put in force): the shipped file, and the file with
//     every track keyed, median of 100;
//   - one step of the sync client (--sync) where no editor listens (a refused connection once a
//     second, said once), over as many frames' steps, median and longest;
//   - the time from saving show.txt (a key on city.camera.distance, written whole and renamed
//     into place) to the end of the first frame presented with it, through the watch, median
//     of ten saves spread over the poll interval.
//
//   demo_show_bench [--data DIR] [--frames N] [--res W H]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/watch.h"
#include "bench/stats.h"
#include "bench/on_data_copy.h"
#include "scenes/show_tracks.h"
#include "show/app_window.h"
#include "show/frame.h"
#include "show/globals.h"
#include "show/show_loading.h"
#include "show/sync_client.h"
#include "support/frame_grab.h"
#include "window/window.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }


std::string readWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeWhole(const char* path, const std::string& text) {
  const std::string beside = std::string(path) + ".new";
  std::ofstream(beside, std::ios::binary) << text;
  std::filesystem::rename(beside, path);
}

// Every track keyed once a beat with the program's own value near enough to draw a picture
// like the shipped one: each frame interpolates between two keys of every track.
std::array<Track, trackCount> everyTrackKeyed(const ShowFile& shipped) {
  std::array<Track, trackCount> tracks = shipped.tracks;
  const float values[trackCount] = {0, 0, 10, 0, 0, 0, 2, 13, 0.1f, 1, 0.08f, -0.1f, 2, 10, 1, 1,
                                    1, 1, 1,  1, 40, 55, 0, 1, 1};
  for (std::size_t t = 0; t < trackCount; ++t) {
    for (std::uint32_t row = 0; row <= 2432; row += 8) {
      tracks[t].keys.push_back({row, values[t] + 0.001f * static_cast<float>(row % 16), Interpolation::Smooth});
    }
  }
  tracks[static_cast<std::size_t>(TrackId::LookTime)].keys.clear();  // the looks' own time
  return tracks;
}

}  // namespace

int main(int argc, char** argv) {
  OnDataCopyOptions options{DEMO_SOURCE_DIR "/data", 300};
  if (!readOnDataCopyOptions(argc, argv, "demo_show_bench", 30, options)) return 2;
  std::filesystem::path copy;
  if (const int failure = startOnDataCopy(options, "demo_show_bench", &copy)) return failure;
  const int frames = options.frames;
  const int width = options.width;
  const int height = options.height;

  std::string message;
  ShowFile shipped;
  if (readShowFile(showFileName, &shipped, &message) != ShowRead::Read) {
    std::fprintf(stderr, "demo_show_bench: %s\n", message.c_str());
    return 1;
  }
  const std::string shippedText = readWhole(showFileName);
  ShowFile keyed = shipped;
  keyed.tracks = everyTrackKeyed(shipped);
  const std::string keyedText = withTracks(shippedText, keyed.tracks);

  // Frames of the three shows, in blocks taken in turn.
  struct Show {
    const char* name;
    ShowFile show;
    std::vector<double> ms;
  };
  ShowFile builtIn;
  builtIn.order = builtInRunningOrder();
  Show shows[] = {{"shipped show.txt", shipped, {}}, {"built-in order", builtIn, {}}, {"every track keyed", keyed, {}}};
  const double beats[] = {80.0, 208.0, 264.5};
  for (const double beat : beats) {
    for (Show& s : shows) s.ms.clear();
    for (int i = 0; i < 10; ++i) drawFrameAt(beat);  // warm up
    for (int block = 0; block < 10; ++block) {
      for (Show& s : shows) {
        putShowInForce(s.show);
        for (int i = 0; i < frames / 10; ++i) {
          const auto from = Clock::now();
          drawFrameAt(beat);
          s.ms.push_back(milliseconds(Clock::now() - from));
        }
      }
    }
    std::printf("frame at beat %g, %dx%d, %zu frames each:", beat, width, height, shows[0].ms.size());
    for (const Show& s : shows) std::printf(" %s median %.3f ms mean %.3f ms;", s.name, median(s.ms), mean(s.ms));
    std::printf("\n");
  }

  // The reload: read, parse, put in force.
  for (const auto& [name, text] : {std::pair{"shipped", shippedText}, std::pair{"every track keyed", keyedText}}) {
    writeWhole(showFileName, text);
    std::vector<double> reloads;
    for (int i = 0; i < 100; ++i) {
      const auto from = Clock::now();
      ShowFile show;
      if (readShowFile(showFileName, &show, &message) != ShowRead::Read) return 1;
      putShowInForce(show);
      reloads.push_back(milliseconds(Clock::now() - from));
    }
    std::printf("reload of the %s file (%zu bytes), 100 reloads: median %.3f ms (max %.3f)\n", name, text.size(),
                median(reloads), *std::max_element(reloads.begin(), reloads.end()));
  }
  writeWhole(showFileName, shippedText);
  putShowInForce(shipped);

  // The sync client's step with nobody listening: a port of this machine that refuses.
  {
    platform::TcpAddress address;
    if (!platform::lookUpTcpAddress("127.0.0.1", 9, &address, &message)) return 1;
    int said = 0;
    SyncClient sync(SyncEndpoint{"127.0.0.1", 9}, address, [&](const std::string&) { ++said; });
    std::vector<double> steps;
    const auto until = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < until) {
      const auto from = Clock::now();
      sync.step(from, 100.0, true);
      steps.push_back(milliseconds(Clock::now() - from) * 1000.0);
    }
    std::printf("sync step with no editor, %zu steps in 3 s: median %.2f us, longest %.1f us; %d lines said\n",
                steps.size(), median(steps), *std::max_element(steps.begin(), steps.end()), said);
  }

  // From a save to the first frame presented with it, through the watch.
  int reports = 0;
  WatchActions actions = demoWatchActions();
  actions.report = [&](const std::string&) { ++reports; };
  Watch watch(platform::FilePoll(watchedFiles()), actions);
  watch.pollWhenDue(Clock::now());
  FrameGrabber grab(screenWidth, screenHeight);
  const platform::ObservedPresents observed(appWindow->window, &grab);
  std::vector<double> latencies;
  const double cityBeat = 80.0;
  drawFrameAt(cityBeat);  // the picture each save is told from
  for (int save = 0; save < 10; ++save) {
    const auto wait = Clock::now() + std::chrono::milliseconds(20 * save);
    while (Clock::now() < wait) {
      watch.pollWhenDue(Clock::now());
      drawFrameAt(cityBeat);
    }
    const std::vector<std::uint8_t> before = grab.pixels;
    const std::string distance = save % 2 ? "60" : "30";
    std::string text = shippedText;
    const std::string track = "track city.camera.distance\n";
    text.insert(text.find(track) + track.size(), "  key 0 " + distance + " step\n");
    writeWhole(showFileName, text);
    const auto saved = Clock::now();
    do {
      watch.pollWhenDue(Clock::now());
      drawFrameAt(cityBeat);
    } while (grab.pixels == before && Clock::now() - saved < std::chrono::seconds(10));
    if (grab.pixels == before) {
      std::fprintf(stderr, "demo_show_bench: save %d never showed\n", save);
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
