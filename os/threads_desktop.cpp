#include "os/threads.h"

namespace platform {

bool workerThreads() { return true; }

}  // namespace platform
