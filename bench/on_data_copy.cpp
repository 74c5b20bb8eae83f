/*
 * Turns the command line into options, then moves the whole process into a private copy of the
 * data folder before the demo starts, so relative paths resolve there.
 */
#include "bench/on_data_copy.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "os/environment.h"
#include "show/globals.h"
#include "show/startup.h"

bool readOnDataCopyOptions(int argc, char** argv, const char* program, int leastFrames, OnDataCopyOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag without its value falls through to the usage: "--res 640" at the end fails i + 2 <
    // argc.
    if (arg == "--data" && i + 1 < argc) {
      options.data = argv[++i];
    } else if (arg == "--frames" && i + 1 < argc) {
      // atoi gives 0 for text that is no number, which the minimum raises to leastFrames.
      options.frames = std::max(leastFrames, std::atoi(argv[++i]));
    } else if (arg == "--res" && i + 2 < argc) {
      options.width = std::atoi(argv[++i]);
      options.height = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--data DIR] [--frames N] [--res W H]\n", program);
      return false;
    }
  }
  return true;
}

int startOnDataCopy(const OnDataCopyOptions& options, const char* program, std::filesystem::path* copy) {
  *copy = std::filesystem::temp_directory_path() / (std::string(program) + "_" + std::to_string(::getpid()));
  std::filesystem::copy(options.data, *copy, std::filesystem::copy_options::recursive);
  // Must follow the copy, since a relative options.data is resolved against the old directory.
  std::filesystem::current_path(*copy);
  // SDL reads its driver choice when it initialises, so both are set before startUp.
  platform::setEnvironment("SDL_VIDEODRIVER", "offscreen", true);
  platform::setEnvironment("SDL_AUDIODRIVER", "dummy", true);
  screenWidth = options.width;
  screenHeight = options.height;
  StartupConfig config;
  config.window = WindowKind::Windowed;
  config.music = false;
  return startUp(config);
}
