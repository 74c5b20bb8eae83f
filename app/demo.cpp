/*
 * Picks what one run does from the parsed command line: print and exit, render a capture, show a
 * still or play. The options are checked first, and refuse() turns a bad one into a message box
 * and exitCommandLine. Only then does enterDataFolder() change the current directory, before the
 * chosen mode starts.
 */
#include "app/demo.h"

#include <cstdio>
#include <string>

#include "app/build_info.h"
#if DEMO_CAPTURE
#include "capture/capture.h"
#include "capture/capture_output.h"
#include "capture/capture_plan.h"
#endif
#include "app/data_folder.h"
#include "app/option_help.h"
#include "app/option_parse.h"
#include "app/option_table.h"
#include "app/still.h"
#include "app/viewer.h"
#include "show/exit_codes.h"
#include "show/globals.h"
#include "show/timeline.h"
#include "window/window.h"

namespace {

int refuse(const std::string& text) {
  platform::showMessageBox("Error", text.c_str());
  return exitCommandLine;
}

}  // namespace

int runDemo(int argc, char** argv) {
  const ProgramLine line = parseCommandLine(argc, argv, screenWidth, screenHeight);
  // Tested before valid, so a line with both help and an error set prints the help and returns 0.
  if (line.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("%s\n", versionText().c_str());
    return 0;
  }
  for (const std::string& warning : line.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  if (!line.valid) return refuse(line.error);
  if (line.planSegments > 0) {
    // Before the checks of a run, as none starts: a start at or past the end plans no frame.
#if DEMO_CAPTURE
    std::fputs(capturePlanText(line.startBeat, line.fps, line.endBeat, line.planSegments).c_str(), stdout);
    return 0;
#else
    return refuse("--print-plan: this build of the demo has no capture");
#endif
  }
  // The end is taken from the timeline's quit entry, not from a beat number kept here.
  if (timelineEntry(line.startBeat).quit) {
    return refuse("--start: '" + beatText(line.startBeat) + "' is at or past the end of the demo");
  }
  const bool still = line.stillBeat != noStillBeat;
  if (still && timelineEntry(line.stillBeat).quit) {
    return refuse("--still: '" + beatText(line.stillBeat) + "' is at or past the end of the demo");
  }
  // The globals take the size only from a line parsed as valid, and before a capture, a still or
  // the viewer starts.
  screenWidth = line.width;
  screenHeight = line.height;
  const bool capture = !line.captureFile.empty();
  if (const char* option = captureOnlyOption(line)) {
    return refuse(std::string(option) + ": applies to a capture only; add --capture FILE");
  }
  if (const char* option = viewerOnlyOption(line)) {
    return refuse(std::string(option) + ": applies to playing only, not to --capture");
  }
  if (const char* option = notWithStillOption(line)) {
    return refuse(std::string(option) + ": does not apply to --still; its value is the beat drawn");
  }
#if DEMO_CAPTURE
  if (capture) {
    // A nonzero result is the exit code; the check runs while the current directory is still the
    // one the program started in.
    if (const int failure = checkCapture(line)) return failure;
  }
  // The capture file is named from the current directory, which the data folder may change.
  const std::string outputPath = capture ? captureOutputPath(line.captureFile) : line.captureFile;
  if (const int failure = enterDataFolder()) return failure;
  if (capture) return runCapture(line, outputPath);
#else
  if (capture) return refuse("--capture: this build of the demo has no capture");
  if (const int failure = enterDataFolder()) return failure;
#endif

  // Captures have returned by now, so just a still or the viewer is left.
  return still ? showStill(line) : runViewer(line);
}
