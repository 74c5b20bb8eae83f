#pragma once
// Offline capture to a video file: every frame is drawn at a beat computed from its number,
// never from a clock, read back from the window while the next frame is drawn and piped from a
// writer thread to ffmpeg, which encodes it and muxes it with "mzk.mp3" into the file type of
// the output's name, or writes numbered pictures (capture/capture_format.h), or to standard output
// as drawn. Other processes of the program may draw a share of the frames alongside
// (capture/capture_writer.h). No sound device is used.
//
// Before it: the checks of its options (capture/capture_options.h), the frames it holds
// (capture/capture_plan.h) and its ffmpeg command (capture/capture_encoder.h).
#include <string>

#include "capture/capture_encoder.h"
#include "capture/capture_options.h"
#include "capture/capture_plan.h"

struct CommandLine;

// Runs a whole capture, checked by checkCapture, into `outputPath` (the capture file's name as
// it stands from the data folder, or "-"; messages use the name as given): the plan, then the
// start (ffmpeg and its encoders asked for before the window opens, the other renderers, the
// window and GL, the encoder), the frames, and the outcome (capture/capture_outcome.h). The
// frames are drawn by line.renderers processes, this one and copies of the program drawing raw
// frames, each every Nth frame; this one hands them on in order.
// A failed capture, or one stopped before its first frame, leaves no file behind: its output is
// removed unless it is a file that was there before and ffmpeg never opened. Returns 0,
// exitInterrupted after Ctrl+C, or the exit code of the failure.
int runCapture(const CommandLine& line, const std::string& outputPath);
