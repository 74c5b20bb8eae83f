#pragma once
// The viewer: the demo played in its window, each frame drawn at the music's position. Its loop
// body is one step that a host calls until it returns false: the desktop's host is a plain
// `while`, a browser's its animation frame.
#include <chrono>
#include <cstdint>
#include <optional>

#include "app/present_lead.h"
#include "app/watch.h"
#include "show/sync_client.h"
#include "show/startup.h"
#include "window/window.h"

struct CommandLine;

struct Viewer {
  PresentLead lead;          // how far ahead of the clock each frame is drawn; measured only while
                             // the music plays, so that a resume goes on from the paused picture
  double loopStart = 0.0;    // --loop: a frame at loopEnd or later seeks the music back to loopStart
  double loopEnd = 0.0;      //   (beats); loopEnd 0: no loop
  std::optional<Watch> watch;  // --watch
  std::optional<SyncClient> sync;  // --sync
  int exitCode = 0;          // the quit request's, once viewerStep has returned false

  // The last frame drawn (none while framesDrawn is 0).
  std::int64_t framesDrawn = 0;
  double beat = 0.0;                                // the beat it showed
  std::chrono::steady_clock::time_point clockRead;  // when its clock was read
};

// The start-up for playing the command line's options (window kind, swap interval, start beat),
// the warm-up where the host wants one, and the frame log, and the viewer's loop and watch. With
// --loop the music starts at the loop's start unless --start falls within the loop. 0, or the
// exit code of the failed start-up step.
int startViewer(const CommandLine& line, Viewer& viewer);

// startViewer in parts (host/host.h's startInParts): where it has got to.
struct ViewerStart {
  StartupConfig config;
  StartupParts parts;
  bool warmedUp = false;  // where the host wants a warm-up
  bool watch = false;     // --watch
  std::string sync;       // --sync, "" without
  int result = 0;         // the last part's
};
// The start of the line's viewer: its config, and the viewer's loop set.
ViewerStart beginViewer(const CommandLine& line, Viewer& viewer);
// The next part of the start (a start-up part, a warm-up part, then the frame log and the
// watch): stageGoesOn while there is more, then what startViewer returns.
int startViewerPart(ViewerStart& start, Viewer& viewer);

// One pass of the loop: the next message, dispatched to the window, or else a frame (the watch
// polled when due, the sync editor's step taken and its seek, pause and save followed, the clock read ahead by the lead (never behind the last frame unless the
// clock went back); at or past the loop's end the music sought
// back to the loop's start and read again; the frame drawn and swapped, the lead measured while
// the music plays, the last frame and the frame log updated, the page told). False once the
// quit message has been taken: viewer.exitCode is then the run's exit code.
bool viewerStep(Viewer& viewer);

// Plays the demo: startViewer, then viewerStep for as long as the host's frame loop runs (on the
// desktop until it returns false; a page's loop goes on after this returns, and "play again"
// starts the music anew). The exit code.
int runViewer(const CommandLine& line);
