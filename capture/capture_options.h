#pragma once
// The rules of a capture's options, checked before anything opens, and what --renderers and
// --share make of this process: how many renderers draw, and which frames this one draws.
// (Which options need --capture at all is the command line's own rule.)
#include <cstddef>
#include <cstdint>

struct CommandLine;

// The limits of the capture's options, as the command line's table takes them.
inline constexpr int maxFps = 240;
inline constexpr int maxCrf = 63;  // VP9's scale; H.264 stops at 51 (checked with the file type, maxCrfOf)
inline constexpr int maxSupersample = 4;
inline constexpr int maxRenderers = 4;

// The checks of a capture that open nothing, for the parsed command line (screenWidth and
// screenHeight already set), in this order: a file type the capture writes, an existing folder
// for it, --crf within the file type's range and not for stored frames (images, raw frames),
// --preset not for stored frames, --share only with raw frames, frames to capture, and an even
// size for 4:2:0 video. 0, or the exit code after the message on standard error.
int checkCapture(const CommandLine& line);

// Processes that draw a capture of `frames` frames: `asked` (--renderers), else two on a machine
// of two or more `cores` (0: unknown, taken as one), else one; never more than the frames.
int rendererCount(int asked, std::int64_t frames, unsigned cores);

// True for a process that draws a share of another capture's frames (--share I/N, N > 1): it
// writes them as raw frames on standard output for the capture that started it, starts no
// renderer of its own and shows no progress and no final message. Decided once per run.
bool drawsAShare(const CommandLine& line);

// The processes to draw this capture, this one included: 1 for a share, else rendererCount.
int renderersToStart(const CommandLine& line, std::int64_t frames, unsigned cores);

// The frames one process draws: firstFrame + offset + k x step of the plan, k = 0, 1, ...
struct FrameShare {
  int offset = 0;  // 0 to step - 1
  int step = 1;    // the processes that draw the capture
  // How many of the plan's `frames` frames that is.
  std::int64_t countOf(std::int64_t frames) const;
};

// This process's frames: a share's as --share says; the capture's own offset 0 beside
// `otherRenderers` started renderers, each drawing the next offset.
FrameShare framesOfThisProcess(const CommandLine& line, std::size_t otherRenderers);
