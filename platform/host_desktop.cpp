// A desktop process: the frame loop is the process's own.
#include "platform/host.h"

namespace platform {

void runFrameLoop(FrameStep step, PlayAgain, void* context) {
  while (step(context)) {
  }
}

bool hostWantsStill() { return false; }
void stillDrawn() {}
void frameDrawn(double) {}

}  // namespace platform
