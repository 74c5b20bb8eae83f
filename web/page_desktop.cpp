// A desktop has no page: what the program would tell one goes nowhere, and its files are all there.
#include "web/page.h"

namespace platform::page {

void startGoesOn() {}
void startEnded() {}
void ready() {}
void frameDrawn(double) {}
void stillDrawn() {}
void ended() {}
void failed(const char*, const char*) {}
void shaderFailed(const char*) {}
bool stillArriving(const char*) { return false; }

}  // namespace platform::page
