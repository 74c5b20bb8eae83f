/*
 * Turns the state at the end of a run into one outcome, and that outcome into a clean-up, a
 * message and an exit code. captureOutcome ranks the possible causes, since several can hold at
 * once. endCapture then finds the matching row of outcomeTable, whose function pointer builds the
 * text from the same CaptureEnd. Removal comes before the final message, so its own lines appear
 * first on standard error.
 */
#include "capture/capture_outcome.h"

#include <cstdio>

#include "show/exit_codes.h"

namespace {

// "NAME: N frames, S s at F fps", NAME being the first and last picture of an image sequence.
std::string whatWasWritten(const CaptureEnd& end) {
  // The last picture is firstFrame + written - 1: from frame 48, 3 written frames read
  // "shot_00048.png to shot_00050.png". With none written there is no last picture, so the plain
  // name is used.
  const std::string written =
      end.format == CaptureFormat::RawFrames ? std::string("standard output")
      : end.format == CaptureFormat::ImageSequence && end.written > 0
          ? imageSequenceFile(end.name, end.firstFrame) + " to " +
                imageSequenceFile(end.name, end.firstFrame + end.written - 1)
          : end.name;
  char counts[96];
  // The seconds are playing time, not time spent: 90 frames at 60 fps give 1.50 s.
  std::snprintf(counts, sizeof counts, ": %lld frames, %.2f s at %d fps", static_cast<long long>(end.written),
                static_cast<double>(end.written) / end.fps, end.fps);
  return written + counts;
}

std::string wrote(const CaptureEnd& end) { return "wrote " + whatWasWritten(end); }

std::string stoppedEarly(const CaptureEnd& end) { return "stopped early, wrote " + whatWasWritten(end); }

std::string notWritten(const CaptureEnd& end) {
  return "stopped before the first frame; " + end.name + " not written";
}

std::string rendererEnded(const CaptureEnd& end) {
  char text[240];
  // Renderers are numbered from 1 in the text but from 0 in the fields. With firstFrame 100,
  // failedRenderer 1 and 3 renderers, it reads "renderer 2 of 3 (frames 101, 104, ...)". Frames
  // are written in order, so firstFrame + written is the one that was missing.
  std::snprintf(text, sizeof text,
                "renderer %d of %d (frames %lld, %lld, ...) ended before frame %lld (exit code %d); see its message "
                "above, or capture with --renderers 1",
                end.failedRenderer + 1, end.renderers, static_cast<long long>(end.firstFrame + end.failedRenderer),
                static_cast<long long>(end.firstFrame + end.failedRenderer + end.renderers),
                static_cast<long long>(end.firstFrame + end.written), end.failedRendererStatus);
  return text;
}

std::string outputClosed(const CaptureEnd& end) {
  return "standard output was closed after " + std::to_string(end.written) + " frames";
}

std::string encoderFailed(const CaptureEnd& end) {
  char text[160];
  std::snprintf(text, sizeof text, "ffmpeg failed (exit code %d; frames written: %lld); see its message above",
                end.encoderStatus, static_cast<long long>(end.written));
  return text;
}

struct OutcomeRow {
  CaptureOutcome outcome;
  bool removesOutput;  // what this run wrote
  int exitCode;
  bool saidByShare;    // a share, which shows no final message, says it too
  std::string (*message)(const CaptureEnd& end);
};

// Rows are found by their outcome, so their order is free. An outcome without a row would end with
// exitCapture, with no message and nothing removed.
const OutcomeRow outcomeTable[] = {
    // outcome                               removes  exit code        share  message
    {CaptureOutcome::Finished,                false, 0,               false, wrote},
    {CaptureOutcome::StoppedEarly,            false, exitInterrupted, false, stoppedEarly},
    {CaptureOutcome::StoppedBeforeFirstFrame, true,  exitInterrupted, true,  notWritten},
    {CaptureOutcome::RendererEnded,           true,  exitCapture,     false, rendererEnded},
    {CaptureOutcome::OutputClosed,            false, exitCapture,     false, outputClosed},
    {CaptureOutcome::EncoderFailed,           true,  exitCapture,     false, encoderFailed},
};

}  // namespace

CaptureOutcome captureOutcome(const CaptureEnd& end) {
  // Tested first, so a stop with nothing written is reported as a stop even if a renderer or the
  // output failed too.
  if (end.interrupted && end.written == 0) return CaptureOutcome::StoppedBeforeFirstFrame;
  if (end.failedRenderer > 0) return CaptureOutcome::RendererEnded;
  if (end.outputGone && end.format == CaptureFormat::RawFrames) return CaptureOutcome::OutputClosed;
  // Raw frames with a lost output have already returned, so a lost output here means that ffmpeg
  // stopped taking frames.
  if (end.outputGone || end.encoderStatus != 0) return CaptureOutcome::EncoderFailed;
  // A stop after some frames counts only when nothing failed; a failure above hides it.
  return end.interrupted ? CaptureOutcome::StoppedEarly : CaptureOutcome::Finished;
}

int endCapture(const CaptureEnd& end, bool share, const std::string& outputPath, const OutputBefore& before) {
  const CaptureOutcome outcome = captureOutcome(end);
  for (const OutcomeRow& row : outcomeTable) {
    if (row.outcome != outcome) continue;
    if (row.removesOutput) removeOutputOfThisRun(outputPath, before, end.firstFrame, end.written);
    if (!share || row.saidByShare) std::fprintf(stderr, "capture: %s\n", row.message(end).c_str());
    return row.exitCode;
  }
  return exitCapture;
}

int failCapture(const std::string& text) {
  std::fprintf(stderr, "capture: %s\n", text.c_str());
  return exitCapture;
}
