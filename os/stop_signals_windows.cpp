// The console's Ctrl+C, Ctrl+Break and close events as the stop signals of stop_signals.h:
// Ctrl+C and Ctrl+Break count as SIGINT, closing the console, logging off and shutting down as
// SIGTERM. The first only sets the stop signal; a second lets Windows end the process at once.
#include <windows.h>

#include <csignal>

#include "os/stop_signals.h"

namespace platform {

namespace {

volatile LONG received = 0;

BOOL WINAPI onConsoleEvent(DWORD event) {
  const LONG signal = (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ? SIGINT : SIGTERM;
  return InterlockedCompareExchange(&received, signal, 0) == 0 ? TRUE : FALSE;
}

}  // namespace

void installStopSignals() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

int stopSignal() { return static_cast<int>(received); }

}  // namespace platform
