/*
 * A handler stores the signal's number for stopSignal to poll.
 */
#include "os/stop_signals.h"

#include <signal.h>

namespace platform {

namespace {

// The handler can interrupt a read, so the type is one written whole, and volatile makes each poll
// load it afresh.
volatile sig_atomic_t received = 0;

void onStopSignal(int signal) { received = signal; }

}  // namespace

void installStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

int stopSignal() { return received; }

}  // namespace platform
