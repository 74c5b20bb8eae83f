// The Windows window system is part of the system itself: there is no connection to lose.
#include "window/backend.h"

namespace platform {

void endOnDisplayLoss() {}

}  // namespace platform
