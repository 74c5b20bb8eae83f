// A desktop process: the loops are the process's own.
#include "host/host.h"

namespace platform {

void startInParts(StartPart part, Started started, void* context) {
  while (part(context)) {
  }
  started(context);
}

void runFrameLoop(FrameStep step, PlayAgain, void* context) {
  while (step(context)) {
  }
}

void holdStill(FrameStep step, void* context) {
  while (step(context)) {
  }
}

bool hostWantsWarmUp() { return false; }

}  // namespace platform
