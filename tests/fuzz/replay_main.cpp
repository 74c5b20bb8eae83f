// Runs a harness once on every file named on the command line or found under a folder named
// there (recursively, in name order), as libFuzzer does with -runs=0. Used in every build that
// is not a libFuzzer build: the corpus and the crash reproducers become one ctest each.
// Arguments starting with '-' (libFuzzer's options) are ignored. Fails when nothing was run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace fs = std::filesystem;

namespace {

bool runFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot open %s\n", path.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.empty() || argument[0] == '-') continue;
    std::error_code error;
    if (fs::is_directory(argument, error)) {
      for (const auto& entry : fs::recursive_directory_iterator(argument)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else {
      files.emplace_back(argument);
    }
  }
  std::sort(files.begin(), files.end());
  int run = 0;
  for (const fs::path& file : files) {
    if (!runFile(file)) return 1;
    ++run;
  }
  std::fprintf(stderr, "replay: %d input(s) ran\n", run);
  return run > 0 ? 0 : 1;
}
