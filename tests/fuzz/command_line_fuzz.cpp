// The command line: the input split at zero bytes into argv (argv[0] included), then what the
// program does with it before anything opens: the parse, the help and version texts, the
// timeline's end check of --start, and the checks of a --capture file.
#include <filesystem>
#include <string>
#include <vector>

#include "app/build_info.h"
#include "capture/capture.h"
#include "capture/capture_format.h"
#include "capture/capture_options.h"
#include "app/option_help.h"
#include "app/option_parse.h"
#include "app/option_table.h"
#include "show/globals.h"
#include "show/timeline.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words;
  const char* text = reinterpret_cast<const char*>(data);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || text[i] == '\0') {
      if (i < size || i > start) words.emplace_back(text + start, i - start);
      start = i + 1;
    }
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);  // as main's argv ends
  const int argc = static_cast<int>(words.size());

  const int width = 1920;
  const int height = 1080;
  const CommandLine line = parseCommandLine(argc, argv.data(), width, height);
  if (line.help) FUZZ_CHECK(!helpText().empty());
  if (line.version) FUZZ_CHECK(!versionText().empty());
  if (!line.valid) {
    FUZZ_CHECK(!line.error.empty());
    return 0;
  }
  FUZZ_CHECK(line.error.empty());
  FUZZ_CHECK(line.width >= 1 && line.width <= maxScreenSize);
  FUZZ_CHECK(line.height >= 1 && line.height <= maxScreenSize);
  FUZZ_CHECK(line.fps >= 1 && line.fps <= maxFps);
  FUZZ_CHECK(line.startBeat >= 0 && line.startBeat <= maxBeatValue);
  if (timelineEntry(line.startBeat).quit) {
    FUZZ_CHECK(!beatText(line.startBeat).empty());
    return 0;
  }
  if (!line.captureFile.empty()) {
    screenWidth = line.width;
    screenHeight = line.height;
    if (checkCapture(line) == 0) {
      FUZZ_CHECK(captureFormatWritten(captureFormat(line.captureFile)));
      FUZZ_CHECK(!captureOutputArguments(line.captureFile, line.width, line.height,
                                         EncoderSettings{line.crf, line.preset, line.supersample})
                      .empty());
      FUZZ_CHECK(!std::filesystem::absolute(line.captureFile).empty());
    }
  }
  return 0;
}
