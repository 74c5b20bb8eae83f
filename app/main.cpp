// The program: a thin entry over the demo library.
#include <cstdint>
#include <string>
#include <vector>

#include "app/demo.h"
#include "os/arguments.h"
#include "os/exported_symbol.h"

// Asks the driver of a machine with switchable graphics for the discrete GPU.
extern "C" {
DEMO_EXPORTED_SYMBOL std::uint32_t NvOptimusEnablement = 1;
}

int main(int argc, char** argv) {
  std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
  std::vector<char*> utf8Argv;
  for (std::string& argument : arguments) utf8Argv.push_back(argument.data());
  utf8Argv.push_back(nullptr);
  return runDemo(static_cast<int>(arguments.size()), utf8Argv.data());
}
