// The page is the display: it goes away only with the program itself.
#include "platform/window_state.h"

namespace platform {

void endOnDisplayLoss() {}

}  // namespace platform
