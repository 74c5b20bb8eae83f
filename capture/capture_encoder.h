#pragma once
// A capture's encoder: ffmpeg, found on PATH and asked for its encoders before anything opens,
// its command, and its start with the options of the command line.
#include <cstdint>
#include <string>
#include <vector>

#include "capture/capture_format.h"
#include "capture/capture_plan.h"
#include "os/process.h"

struct CommandLine;

// The ffmpeg command (argv[0] = "ffmpeg"): raw width x height frames at fps on standard input,
// as FrameReadback reads them (B, G, R, A; rows bottom first); for a video the music from
// audioStart as second input padded with silence, cut to the video's length; the codecs,
// filter, colours and container options of the output's file type, the output being
// width x height / settings.supersample. The output name is handed over with "file:" so that no
// name is taken as an option or a protocol; an existing file is overwritten. An image sequence
// has no sound and numbers its files from firstFrame (capture/capture_format.h).
std::vector<std::string> ffmpegArguments(int width, int height, int fps, double audioStart,
                                         const std::string& musicPath, const std::string& outputPath,
                                         const EncoderSettings& settings = {}, std::int64_t firstFrame = 0);

// Before anything opens, for a capture to `outputName` (a file, not raw frames): ffmpeg on PATH
// into `ffmpeg`, having the encoders the file type needs (asked once with -encoders), and the
// music readable. 0, or the exit code after the message on standard error.
int findEncoder(const std::string& outputName, std::string* ffmpeg);

// Starts `ffmpeg` on frames of screenWidth x screenHeight for the plan, into `outputPath`, with
// the command line's --fps, --crf, --preset and --supersample. False with the reason in `error`.
bool startEncoder(platform::PipedProcess& encoder, const std::string& ffmpeg, const CommandLine& line,
                  const CapturePlan& plan, const std::string& outputPath, std::string* error);
