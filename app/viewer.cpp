/*
 * Brings the demo up in parts, then runs it one step at a time, each step taking either one
 * message or one frame. A frame first follows the editor, then reads the music's position, shifts
 * it by the measured lead, applies the loop and draws. The time that frame took feeds the lead of
 * later ones. Viewer holds the state passed from step to step, while ViewerStart holds only the
 * progress of the start.
 */
#include "app/viewer.h"

#include <chrono>

#include "app/frame_log.h"
#include "app/sync_link.h"
#include "host/host.h"
#include "show/app_window.h"
#include "show/command_line.h"
#include "show/frame.h"
#include "show/globals.h"
#include "show/music.h"
#include "show/startup.h"
#include "show/timeline.h"
#include "show/warm_up.h"
#include "web/page.h"

namespace {

// With both fields at their default 0 this is false, so no separate flag is needed.
bool looping(const Viewer& viewer) { return viewer.loopEnd > viewer.loopStart; }

// While the GL context is lost nothing is drawn: the clock runs on, and the end of the
// timeline still ends the run.
void passWithoutFrame(double beat) {
  // The quit request comes back as a message, which a later viewerStep takes to end the run.
  if (timelineEntry(beat).quit) platform::postQuitMessage(0);
}

}  // namespace

ViewerStart beginViewer(const CommandLine& line, Viewer& viewer) {
  ViewerStart start;
  start.config.window = line.windowed ? WindowKind::Windowed : WindowKind::Fullscreen;
  start.config.swapInterval = line.vsync ? 1 : 0;
  start.config.startBeat = line.startBeat;
  start.watch = line.watch;
  start.sync = line.sync;
  viewer.loopStart = line.loopStart;
  viewer.loopEnd = line.loopEnd;
  // With a loop from 8 to 16, a start at 12 is kept, while a start at 4 or at 16 becomes 8.
  if (looping(viewer) && (line.startBeat < line.loopStart || line.startBeat >= line.loopEnd)) {
    start.config.startBeat = line.loopStart;
  }
  return start;
}

int startViewerPart(ViewerStart& start, Viewer& viewer) {
  // Does one part per call and returns, so that a host can regain control between parts. The
  // stages must finish first, because the later parts use the window and the GL context.
  if (start.parts.stage < startupStageCount) {
    const int result = startUpPart(start.parts, start.config);
    return result == 0 ? stageGoesOn : result;
  }
  if (platform::hostWantsWarmUp() && !start.warmedUp) {
    // Drawing on a lost context warms nothing: the warm-up waits for it to come back.
    if (!glContextAway()) start.warmedUp = !warmUpShowPart();
    return stageGoesOn;
  }
  openFrameLog();
  if (start.watch) {
    viewer.watch.emplace(platform::FilePoll(watchedFiles()), demoWatchActions());
    appWindow->showBeat = true;
  }
  if (!start.sync.empty()) {
    viewer.sync = startSync(start.sync);
    appWindow->showBeat = true;
  }
  return 0;
}

int startViewer(const CommandLine& line, Viewer& viewer) {
  ViewerStart start = beginViewer(line, viewer);
  int result = stageGoesOn;
  while (result == stageGoesOn) result = startViewerPart(start, viewer);
  return result;
}

bool viewerStep(Viewer& viewer) {
  platform::Message message;
  if (platform::peekMessage(message)) {
    platform::dispatchMessage(message);
    // A step that took a message draws nothing, so waiting messages are worked off before the next
    // frame.
    if (message.kind != platform::MessageKind::Quit) return true;
    viewer.exitCode = message.exitCode;
    return false;
  }
  if (viewer.watch) viewer.watch->pollWhenDue(std::chrono::steady_clock::now());
  if (viewer.sync) {
    // Until a frame has been drawn, viewer.beat is only its initial 0, so the editor is not told
    // that the demo is playing.
    const bool playing = !musicPaused() && viewer.framesDrawn > 0;
    const SyncAsked asked = viewer.sync->step(std::chrono::steady_clock::now(), viewer.beat, playing);
    // Sought before the clock is read below, so this step's frame already shows the new position.
    if (asked.seekRow) seekMusic(startPosition(syncBeat(*asked.seekRow)));
    // The editor names the state it wants, but the music only offers a toggle; without the
    // comparison, a repeated request would undo itself.
    if (asked.pause && *asked.pause != musicPaused()) toggleMusicPause();
    saveWhenAsked(asked);
  }
  const auto clockRead = std::chrono::steady_clock::now();
  std::int64_t clock = musicPosition();
  std::int64_t drawn = viewer.lead.drawnAt(clock);
  double beat = beatTime(drawn);
  // Tests the beat to be drawn, which runs ahead of the clock by the lead, so the picture does not
  // pass the loop's end while the sound catches up.
  if (looping(viewer) && beat >= viewer.loopEnd) {
    seekMusic(startPosition(viewer.loopStart));
    clock = musicPosition();
    drawn = viewer.lead.drawnAt(clock);
    const double again = beatTime(drawn);
    // For example, with a loop from 8 to 8.1 and a lead of 0.2 beats, the second reading gives
    // 8.2, so beat 8 is drawn.
    beat = again < viewer.loopEnd ? again : viewer.loopStart;  // a loop shorter than the lead: its start
  }
  const std::int64_t aheadBytes = drawn - clock;
  if (platform::contextLost(appWindow->window)) {
    passWithoutFrame(beat);
    return true;
  }
  drawFrameAt(beat);
  const auto swapped = std::chrono::steady_clock::now();
  if (!musicPaused()) viewer.lead.add(swapped - clockRead);
  ++viewer.framesDrawn;
  viewer.beat = beat;
  viewer.clockRead = clockRead;
  logFrame(clockRead, swapped, beat, aheadBytes);
  platform::page::frameDrawn(beat);
  return true;
}

int runViewer(const CommandLine& line) {
  // A page's start and loop outlive this call.
  static Viewer viewer;
  static ViewerStart start;
  start = beginViewer(line, viewer);
  platform::startInParts(
      [](void*) {
        start.result = startViewerPart(start, viewer);
        return start.result == stageGoesOn;
      },
      [](void*) {
        if (start.result != 0) {
          // The frame loop is not entered after a failed start; the failed part's code becomes the
          // run's.
          viewer.exitCode = start.result;
          return;
        }
        platform::runFrameLoop(
            [](void* context) { return viewerStep(*static_cast<Viewer*>(context)); },
            [](void*) {  // again: from the beginning, playing even if the end came while paused
              seekMusic(0);
              if (musicPaused()) toggleMusicPause();
              return true;
            },
            &viewer);
      },
      nullptr);
  return viewer.exitCode;
}
