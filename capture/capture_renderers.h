#pragma once
// A capture's other renderers: copies of the program, each drawing a share of the frames as raw
// frames on its standard output (--capture - --share r/N), which the capture reads in turn with
// its own (capture/capture_writer.h).
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_plan.h"
#include "os/process.h"

struct CommandLine;

// The command of renderer `share` of `shares` (argv[0] = `program`): "--capture - --res W H
// --fps F --supersample S --start B [--end C] --renderers 1 --share share/shares", with B and C
// the beats of the plan's first frame and of the frame after its last, in 17 significant
// digits, which read back as those very beats; --end only when the capture has one.
std::vector<std::string> otherRendererArguments(const std::string& program, const CommandLine& line,
                                                const CapturePlan& plan, int share, int shares);

// Starts renderers 1 to renderers - 1 of the capture (renderersToStart, capture/capture_options.h).
// None when one cannot be started (the message says why): the capture then draws every frame
// itself, the same frames.
std::vector<std::unique_ptr<platform::ProducingProcess>> startOtherRenderers(int renderers, const CommandLine& line,
                                                                             const CapturePlan& plan);
