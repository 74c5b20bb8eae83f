#pragma once
// Offline capture to a video file: every frame is drawn at a beat computed from its number,
// never from a clock, read back from the window while the next frame is drawn and piped from a
// writer thread to ffmpeg, which encodes it and muxes it with "mzk.mp3" into the file type of
// the output's name, or writes numbered pictures (capture/capture_format.h), or to standard output
// as drawn. Other processes of the program may draw a share of the frames alongside
// (capture/capture_writer.h). No sound device is used.
#include <cstdint>
#include <string>
#include <vector>

#include "capture/capture_format.h"
#include "capture/capture_plan.h"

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

// The progress line: frame, bar, percent, frames a second and time left.
std::string progressLine(std::int64_t done, std::int64_t total, double elapsedSeconds);

// The checks of a capture that open nothing, for the parsed command line (screenWidth and
// screenHeight already set): a file type the capture writes, an existing folder for it, frames
// to capture and an even size. 0, or the exit code after the message on standard error.
int checkCapture(const CommandLine& line);

// Runs a whole capture, checked by checkCapture, into `outputPath` (the capture file's name as
// it stands from the data folder, or "-"; messages use the name as given): ffmpeg and its
// encoders are asked for before the window opens. The frames are drawn by line.renderers
// processes, this one and copies of the program drawing raw frames, each every Nth frame; this
// one hands them on in order.
// A failed capture, or one stopped before its first frame, leaves no file behind: its output is
// removed unless it is a file that was there before and ffmpeg never opened. Returns 0,
// exitInterrupted after Ctrl+C, or the exit code of the failure.
int runCapture(const CommandLine& line, const std::string& outputPath);
