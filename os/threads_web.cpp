#include "os/threads.h"

namespace platform {

bool workerThreads() { return false; }

}  // namespace platform
