// The page is the display: it goes away only with the program itself.
#include "window/backend.h"

namespace platform {

void endOnDisplayLoss() {}

}  // namespace platform
