#include "app/viewer.h"

#include <chrono>

#include "app/frame_log.h"
#include "show/command_line.h"
#include "show/frame.h"
#include "show/music.h"
#include "show/startup.h"

int startViewer(const CommandLine& line) {
  StartupConfig config;
  config.window = line.windowed ? WindowKind::Windowed : WindowKind::Fullscreen;
  config.swapInterval = line.vsync ? 1 : 0;
  config.startBeat = line.startBeat;
  if (const int failure = startUp(config)) return failure;
  openFrameLog();
  return 0;
}

bool viewerStep(Viewer& viewer) {
  if (platform::peekMessage(viewer.message)) {
    platform::dispatchMessage(viewer.message);
    return viewer.message.kind != platform::MessageKind::Quit;
  }
  const auto clockRead = std::chrono::steady_clock::now();
  const std::int64_t aheadBytes = viewer.lead.bytes();
  const double beat = currentBeatTime(aheadBytes);
  drawFrameAt(beat);
  const auto swapped = std::chrono::steady_clock::now();
  viewer.lead.add(swapped - clockRead);
  logFrame(clockRead, swapped, beat, aheadBytes);
  return true;
}

int runViewer(const CommandLine& line) {
  if (const int failure = startViewer(line)) return failure;
  Viewer viewer;
  while (viewerStep(viewer)) {
  }
  return viewer.message.exitCode;
}
