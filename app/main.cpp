// The program: a thin entry over the demo library.
#include <cstdint>

#include "app/demo.h"

// Asks the driver of a machine with switchable graphics for the discrete GPU.
extern "C" {
__attribute__((visibility("default"), used)) std::uint32_t NvOptimusEnablement = 1;
}

int main(int argc, char** argv) { return runDemo(argc, argv); }
