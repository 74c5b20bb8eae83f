#pragma once
// How a capture ends: its outcome, decided once from what the run reports, and one table that
// turns it into a message on standard error, what is removed and the exit code.
#include <cstdint>
#include <string>

#include "capture/capture_format.h"
#include "capture/capture_output.h"

enum class CaptureOutcome {
  Finished,                 // every frame of this process's written
  StoppedEarly,             // stopped (Ctrl+C, SIGTERM, the window closed, Escape) after a frame
  StoppedBeforeFirstFrame,  // stopped before any frame was written
  RendererEnded,            // another renderer ended before all its frames were read
  OutputClosed,             // standard output no longer took raw frames
  EncoderFailed,            // ffmpeg no longer took frames, or ended with an error
};

// What a run reports at its end, with what the messages name.
struct CaptureEnd {
  std::string name;             // the output as given on the command line ("-": standard output)
  CaptureFormat format = CaptureFormat::RawFrames;
  std::int64_t firstFrame = 0;  // the plan's
  int renderers = 1;            // processes drawing the capture, this one included
  int fps = 1;
  bool interrupted = false;     // a stop was asked
  bool outputGone = false;      // a frame could not be written
  int encoderStatus = 0;        // ffmpeg's exit code; 0 for raw frames
  std::int64_t written = 0;     // frames written whole
  int failedRenderer = -1;      // the other renderer (1 to renderers - 1) whose frame could not be
                                // read, else 0 or -1 (capture/capture_writer.h)
  int failedRendererStatus = 0; // that renderer's exit code
};

// The first that holds of: stopped before the first frame, another renderer ended, standard
// output closed, ffmpeg failed, stopped early, finished.
CaptureOutcome captureOutcome(const CaptureEnd& end);

// Ends the capture as its outcome's row says: removes what this run wrote at `outputPath`
// (removeOutputOfThisRun), then says the outcome on standard error ("capture: ..."), and returns
// the exit code: 0, exitInterrupted or exitCapture. A share (drawsAShare) says only that it was
// stopped before its first frame.
int endCapture(const CaptureEnd& end, bool share, const std::string& outputPath, const OutputBefore& before);

// "capture: TEXT" on standard error; exitCapture.
int failCapture(const std::string& text);
