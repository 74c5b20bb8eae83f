// Every GL call of whole frames, compared with tests/gl_trace.txt: for each beat the
// number of calls and a digest of the calls in order with every argument, uniform value, buffer
// content and looked-up name. A change that is not meant to change the picture keeps every line;
// tools/update_golden.sh rewrites the file (DEMO_UPDATE_GOLDEN=1) with the reference frames.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/demo_harness.h"
#include "support/gl_recording.h"

namespace {

constexpr int width = 320;
constexpr int height = 180;

// Every section, every end step, section boundaries, fractions, the last frame and the first
// past the end (scene and particles drawn, then the quit request instead of the passes).
const double traceBeats[] = {0,   0.37, 16,  31.99, 32,  48,  64,  80,  112, 128, 144,
                             160, 176, 192, 208, 224, 240, 256, 258, 262, 266, 270,
                             274, 278, 282, 286, 290, 294, 299.5, 303.99, 304, 310.25};

const std::string tracePath = std::string(DEMO_SOURCE_DIR) + "/tests/gl_trace.txt";

std::string traceLine(double beat, const GlRecording& recording) {
  char line[128];
  std::snprintf(line, sizeof line, "%.2f %zu %016" PRIx64, beat, recording.commands.size(),
                recording.digest());
  return line;
}

std::map<std::string, std::string> readTrace() {
  std::map<std::string, std::string> lines;  // beat -> whole line
  std::ifstream in(tracePath);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    lines[line.substr(0, line.find(' '))] = line;
  }
  return lines;
}

TEST(GlTrace, EveryFrameMakesTheRecordedCalls) {
  startDemoOffscreen(width, height);
  const bool updating = std::getenv("DEMO_UPDATE_GOLDEN") != nullptr;
  const std::map<std::string, std::string> expected = readTrace();
  ASSERT_TRUE(updating || !expected.empty()) << "missing " << tracePath;

  std::ostringstream written;
  written << "# beat, GL calls, digest of the calls (tests/gl_trace_test.cpp), at " << width << "x"
          << height << "\n";
  for (double beat : traceBeats) {
    GlRecording recording;
    recording.start();
    renderBeat(beat);
    recording.stop();
    const std::string line = traceLine(beat, recording);
    written << line << "\n";
    if (updating) continue;
    const std::string key = line.substr(0, line.find(' '));
    const auto found = expected.find(key);
    ASSERT_NE(found, expected.end()) << "no recorded trace for beat " << key;
    EXPECT_EQ(found->second, line) << "the GL calls of beat " << key << " changed";
  }
  if (updating) std::ofstream(tracePath) << written.str();
}

}  // namespace
