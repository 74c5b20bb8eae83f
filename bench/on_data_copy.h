#pragma once
// What the benchmark programs that run on their own share: their options and a start on a copy
// of the data folder (what they measure writes into it), offscreen and silent.
#include <filesystem>
#include <string>

struct OnDataCopyOptions {
  std::string data;   // the data folder copied (--data DIR; the tree's data/ by default)
  int frames = 0;     // frames to draw (--frames N), at least the program's least
  int width = 1280;   // pixels (--res W H)
  int height = 720;
};

// Reads --data DIR, --frames N and --res W H into `options`, which holds the defaults. False,
// with the usage printed for `program`, on anything else. Frames below `leastFrames` count as it.
bool readOnDataCopyOptions(int argc, char** argv, const char* program, int leastFrames, OnDataCopyOptions& options);

// Copies the data folder into the temporary folder (`copy`, named after `program` and the
// process: the caller removes it) and works there, with SDL's offscreen video and dummy audio,
// then starts the demo windowed at the options' size without music: 0, or the start-up's exit
// code.
int startOnDataCopy(const OnDataCopyOptions& options, const char* program, std::filesystem::path* copy);
