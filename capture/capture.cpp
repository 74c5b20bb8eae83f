#include "capture/capture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "capture/capture_format.h"
#include "capture/capture_outcome.h"
#include "capture/capture_output.h"
#include "capture/capture_progress.h"
#include "capture/capture_renderers.h"
#include "capture/capture_writer.h"
#include "capture/frame_readback.h"
#include "os/files.h"
#include "os/process.h"
#include "os/stop_signals.h"
#include "show/app_window.h"
#include "show/command_line.h"
#include "show/frame.h"
#include "show/globals.h"
#include "show/startup.h"
#include "window/window.h"

namespace {

// Frames read back but not yet copied out (the read of one overlaps the drawing of the next),
// and frame buffers queued for the encoder: enough to ride out a slow frame on either side.
constexpr int readbackDepth = 2;
constexpr int writerSlots = 3;

// A capture as this process runs it.
struct CaptureRun {
  CaptureRun(const CommandLine& commandLine, const std::string& output)
      : line(commandLine),
        outputPath(output),
        plan(planCapture(line.startBeat, line.fps, line.endBeat)),
        format(captureFormat(outputPath)),
        raw(format == CaptureFormat::RawFrames),
        share(drawsAShare(line)) {}

  const CommandLine& line;
  const std::string outputPath;  // as it stands from the data folder, or "-"
  const CapturePlan plan;
  const CaptureFormat format;
  const bool raw;                // frames to standard output as drawn; no ffmpeg
  const bool share;              // a share of another capture's frames (drawsAShare)
  std::string ffmpeg;            // the encoder's program; "" for raw frames
  std::vector<std::unique_ptr<platform::ProducingProcess>> others;  // renderers 1 to N - 1
  FrameShare frames;             // the frames this process draws
  OutputBefore before;           // the output as ffmpeg found it
  platform::PipedProcess encoder;

  // What the outcome's messages name; how the run went is filled in by the frame loop.
  CaptureEnd ending() const {
    CaptureEnd end;
    end.name = line.captureFile;
    end.format = format;
    end.firstFrame = plan.firstFrame;
    end.renderers = frames.step;
    end.fps = line.fps;
    return end;
  }
};

// True when the window asks to stop: closed, or Escape. Other messages are dropped: without a
// playing music stream there is nothing to seek.
bool stopRequestedByWindow() {
  bool stop = false;
  platform::Message message;
  while (platform::peekMessage(message)) {
    if (message.kind == platform::MessageKind::Close) stop = true;
    if (message.kind == platform::MessageKind::KeyDown && message.key == platform::keyEscape) stop = true;
  }
  return stop;
}

// Everything up to the window: ffmpeg, its encoders and the music, asked before anything opens;
// the stop signals (Ctrl+C and SIGTERM end the capture in order, a second one ends the process
// at once, and the encoder still finalises the file when its input closes); standard output for
// raw frames; the other renderers, started before this one's start-up so that theirs runs
// alongside; then the window and GL at the supersampled size. 0, or the exit code.
int startRenderers(CaptureRun& run) {
  const CommandLine& line = run.line;
  if (!run.raw) {
    if (const int failure = findEncoder(line.captureFile, &run.ffmpeg)) return failure;
  }
  platform::installStopSignals();
  platform::preferOffscreenVideoWithoutDisplay();  // no display needed for a capture
  if (run.raw && !platform::claimStandardOutput()) {
    return failCapture(std::string("standard output cannot be written: ") + std::strerror(errno));
  }
  run.others = startOtherRenderers(
      renderersToStart(line, run.plan.frameCount, std::thread::hardware_concurrency()), line, run.plan);
  run.frames = framesOfThisProcess(line, run.others.size());

  // Every render target and pass at the supersampled size; the encoder scales it down.
  screenWidth = line.width * line.supersample;
  screenHeight = line.height * line.supersample;
  StartupConfig config;  // a plain window whose swaps never wait, no music
  config.window = WindowKind::Windowed;
  config.music = false;
  config.shown = !run.raw;
  return startUp(config);
}

// ffmpeg on the output, after a look at what is there. 0, or the exit code.
int startEncoding(CaptureRun& run) {
  if (run.raw) return 0;
  run.before = lookAtOutput(run.outputPath);
  std::string error;
  if (!startEncoder(run.encoder, run.ffmpeg, run.line, run.plan, run.outputPath, &error)) return failCapture(error);
  return 0;
}

// Draws this process's frames and hands them, with the other renderers' in turn, to the encoder
// or standard output, until all are written or a stop is asked or a frame cannot be written;
// then closes the other renderers and the encoder. How it went.
CaptureEnd drawFrames(CaptureRun& run) {
  const CapturePlan& plan = run.plan;
  CaptureEnd end = run.ending();
  CaptureWriter::Sink sink = platform::writeClaimedOutput;
  if (!run.raw) {
    sink = [&encoder = run.encoder](const void* frame, std::size_t bytes) { return encoder.write(frame, bytes); };
  }
  FrameReadback readback(screenWidth, screenHeight, readbackDepth);
  const platform::ObservedPresents observed(appWindow->window, &readback);
  std::vector<CaptureWriter::Source> sources;
  for (const auto& other : run.others) {
    sources.push_back([process = other.get()](void* frame, std::size_t bytes) { return process->read(frame, bytes); });
  }
  CaptureWriter writer(sink, readback.frameBytes(), writerSlots, std::move(sources),
                       run.others.empty() ? -1 : plan.frameCount);
  CaptureProgress progress(plan.frameCount, !run.share);  // the capture that started a share shows it
  // Hands the oldest frame read back to the writer; false when the encoder no longer reads.
  const auto passOn = [&]() {
    std::uint8_t* slot = writer.acquire();
    if (!slot) return false;
    const bool ok = readback.take(slot);
    if (ok) writer.submit();
    return ok;
  };

  const FrameShare& frames = run.frames;
  const std::int64_t ownFrames = frames.countOf(plan.frameCount);
  for (std::int64_t drawn = 0; drawn < ownFrames; ++drawn) {
    if (platform::stopSignal() != 0 || stopRequestedByWindow()) {
      end.interrupted = true;
      break;
    }
    if (readback.full() && !passOn()) {
      end.outputGone = true;
      break;
    }
    drawFrameAt(captureBeat(plan.firstFrame + frames.offset + drawn * frames.step, run.line.fps));
    progress.show(std::min(plan.frameCount, (drawn + 1) * frames.step));
  }
  // The frames still in the read-back ring follow the last one drawn.
  while (!end.outputGone && readback.taken() < readback.presented()) {
    if (!passOn()) end.outputGone = true;
  }
  if (!writer.finish()) end.outputGone = true;
  end.written = writer.written();
  end.failedRenderer = writer.failedRenderer();
  // The other renderers' output closes here: one still drawing stops at its next frame.
  std::vector<int> otherStatus;
  for (const auto& other : run.others) otherStatus.push_back(other->finish());
  if (end.failedRenderer > 0) end.failedRendererStatus = otherStatus[static_cast<std::size_t>(end.failedRenderer - 1)];
  progress.finish(end.written);
  end.encoderStatus = run.raw ? 0 : run.encoder.finish();
  return end;
}

}  // namespace

int runCapture(const CommandLine& line, const std::string& outputPath) {
  CaptureRun run(line, outputPath);  // the plan, and what this process is to the capture
  if (const int failure = startRenderers(run)) return failure;
  if (platform::stopSignal() != 0) {
    CaptureEnd stopped = run.ending();
    stopped.interrupted = true;
    return endCapture(stopped, run.share, run.outputPath, run.before);
  }
  if (const int failure = startEncoding(run)) return failure;
  return endCapture(drawFrames(run), run.share, run.outputPath, run.before);
}
