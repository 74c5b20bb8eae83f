/*
 * Starts the program without music, draws a single beat and hands stillStep to the host, which
 * waits on messages instead of drawing continuously. Each step folds a window message, a changed
 * watched file and an editor's request into one redraw flag, so several causes in one step cost
 * one drawing. The beat, the watch and the sync client live in a Still that outlasts showStill.
 */
#include "app/still.h"

#include <chrono>

#include "app/frame_log.h"
#include "app/sync_link.h"
#include "host/host.h"
#include "show/app_window.h"
#include "show/command_line.h"
#include "show/frame.h"
#include "show/globals.h"
#include "show/startup.h"
#include "web/page.h"
#include "window/window.h"

namespace {

// The still drawn and presented, and logged as a frame with no lead; nothing while the GL context
// is lost (its restore draws it again).
void drawStill(const Still& still) {
  if (platform::contextLost(appWindow->window)) return;
  const auto clockRead = std::chrono::steady_clock::now();
  drawFrameAt(still.beat);
  logFrame(clockRead, std::chrono::steady_clock::now(), still.beat, 0);
}

bool redrawsStill(platform::MessageKind kind) {
  using platform::MessageKind;
  return kind == MessageKind::Exposed || kind == MessageKind::Size || kind == MessageKind::ContextRestored;
}

}  // namespace

int showStill(const CommandLine& line) {
  StartupConfig config;
  config.window = line.windowed ? WindowKind::Windowed : WindowKind::Fullscreen;
  config.swapInterval = line.vsync ? 1 : 0;
  config.music = false;
  if (const int failure = startUp(config)) return failure;
  openFrameLog();
  // A page holds the still after this call has returned.
  static Still still;
  // Clears what an earlier call left in the static object: its watch, sync client and exit code.
  still = Still{};
  still.beat = line.stillBeat;
  if (line.watch) {
    still.watch.emplace(platform::FilePoll(watchedFiles()), demoWatchActions());
    appWindow->showBeat = true;
  }
  if (!line.sync.empty()) {
    still.sync = startSync(line.sync);
    appWindow->showBeat = true;
  }
  drawStill(still);
  platform::page::stillDrawn();
  platform::holdStill([](void* context) { return stillStep(*static_cast<Still*>(context)); }, &still);
  return still.exitCode;
}

bool stillStep(Still& still) {
  // With both --sync and --watch, the editor's wait is used. With neither, -1 sets no time limit,
  // since only a message can then change the picture.
  const int timeoutMs = still.sync    ? syncStillWaitMs
                        : still.watch ? static_cast<int>(watchInterval.count())
                                      : -1;
  platform::Message message;
  bool redraw = false;
  if (platform::waitMessage(message, timeoutMs)) {
    platform::dispatchMessage(message);
    if (message.kind == platform::MessageKind::Quit) {
      still.exitCode = message.exitCode;
      return false;
    }
    redraw = redrawsStill(message.kind);
  }
  // Polled whether or not a message came, so a stream of messages does not hold the watch back.
  if (still.watch && still.watch->pollWhenDue(std::chrono::steady_clock::now())) redraw = true;
  if (still.sync) {
    const SyncAsked asked = still.sync->step(std::chrono::steady_clock::now(), still.beat, false);
    // The new beat is stored before the drawing below, which therefore shows it.
    if (asked.seekRow) still.beat = syncBeat(*asked.seekRow);
    if (asked.keysChanged || asked.seekRow) redraw = true;
    saveWhenAsked(asked);
  }
  if (redraw) drawStill(still);
  return true;
}
