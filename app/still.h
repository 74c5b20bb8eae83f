#pragma once
// --still BEAT: one beat of the demo drawn in the window, with no music, and kept on show until
// the window is closed (Escape, the close button, Alt+F4): a maker's look at one chosen frame,
// or a page's link to a moment.
#include <optional>

#include "app/watch.h"
#include "show/sync_client.h"

struct CommandLine;

struct Still {
  double beat = 0.0;           // the beat drawn
  std::optional<Watch> watch;  // --watch
  std::optional<SyncClient> sync;  // --sync: its keys draw the still again, its seek moves the beat
  int exitCode = 0;            // the quit request's, once stillStep has returned false
};

// The start-up without music (the window kind and swap interval of the command line's options),
// the frame log, and with --watch the watch and the beat in the title; the still drawn, the host
// told, then held by the host (host/host.h): on a desktop until the quit request, a page's
// canvas keeps it. The exit code: 0, or that of the failed start-up step.
int showStill(const CommandLine& line);

// One wait of a desktop's still: for the window's next message (with --watch, no longer than
// until the next poll of the watch is due; with --sync, syncStillWaitMs), dispatched to the window. The still is drawn again
// after a message that its picture needs (the window exposed or resized, a restored GL context)
// and after a watched file changed. False once the quit message has been taken: still.exitCode
// is then the run's exit code.
bool stillStep(Still& still);
