// The program: a thin entry over the demo library.
#include <cstdint>

#include "app/demo.h"
#include "platform/exported_symbol.h"

// Asks the driver of a machine with switchable graphics for the discrete GPU.
extern "C" {
DEMO_EXPORTED_SYMBOL std::uint32_t NvOptimusEnablement = 1;
}

int main(int argc, char** argv) { return runDemo(argc, argv); }
