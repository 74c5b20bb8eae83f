#pragma once
// An orderly stop on Ctrl+C and SIGTERM for work that must finish what it writes: the first
// such signal only sets the stop signal, a second one ends the process at once (the handler
// resets itself). SIGPIPE is ignored, so that a write to a process that no longer reads fails
// instead of ending this one. Install before initVideo, which then leaves these signals alone.

namespace platform {

void installStopSignals();
// SIGINT or SIGTERM once one has arrived since installStopSignals, else 0.
int stopSignal();

}  // namespace platform
