/*
 * Builds the command lines of the other renderers and starts them, all or none. Each copy works
 * out the plan again from the beats it is given, so these must lead to the same first frame; its
 * share then counts from there.
 */
#include "capture/capture_renderers.h"

#include <cstdio>

#include "os/program_folder.h"
#include "show/command_line.h"

namespace {

std::string beatArgument(double beat) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", beat);
  return text;
}

}  // namespace

std::vector<std::string> otherRendererArguments(const std::string& program, const CommandLine& line,
                                                const CapturePlan& plan, int share, int shares) {
  // Passes the beat of the plan's first frame, not the start beat given by the user. With 17
  // digits it reads back exactly, so the copy's own plan begins at that frame.
  std::vector<std::string> args = {program, "--capture", "-", "--res", std::to_string(line.width),
                                   std::to_string(line.height), "--fps", std::to_string(line.fps), "--supersample",
                                   std::to_string(line.supersample), "--start",
                                   beatArgument(captureBeat(plan.firstFrame, line.fps))};
  // Without an end beat the copy stops where the timeline quits, as this process does.
  if (line.endBeat != noEndBeat) {
    args.insert(args.end(), {"--end", beatArgument(captureBeat(plan.firstFrame + plan.frameCount, line.fps))});
  }
  args.insert(args.end(), {"--renderers", "1", "--share", std::to_string(share) + "/" + std::to_string(shares)});
  return args;
}

std::vector<std::unique_ptr<platform::ProducingProcess>> startOtherRenderers(int renderers, const CommandLine& line,
                                                                             const CapturePlan& plan) {
  std::vector<std::unique_ptr<platform::ProducingProcess>> others;
  if (renderers < 2) return others;
  const std::string program = platform::programPath();
  std::string error = program.empty() ? "the program's own file is unknown" : "";
  // A filled error ends the loop, so no later renderer is tried after a failed start.
  for (int r = 1; r < renderers && error.empty(); ++r) {
    auto process = std::make_unique<platform::ProducingProcess>();
    if (process->start(program, otherRendererArguments(program, line, plan, r, renderers), &error)) {
      others.push_back(std::move(process));
    }
  }
  if (!error.empty()) {
    std::fprintf(stderr, "capture: drawing every frame in this process: %s\n", error.c_str());
    // A partial set is of no use: each copy already has its share fixed for the full number of
    // renderers.
    others.clear();  // each started one stops at its first frame, its output closed
  }
  return others;
}
