#include "app/demo.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/app_window.h"
#include "app/caption_decoding.h"
#include "app/capture.h"
#include "app/command_line.h"
#include "app/exit_codes.h"
#include "app/frame.h"
#include "app/globals.h"
#include "app/music.h"
#include "app/startup.h"
#include "app/timeline.h"
#include "platform/window.h"

namespace {

std::string beatText(double beat) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", beat);
  return text;
}

int refuse(const std::string& text) {
  platform::showMessageBox("Error", text.c_str());
  return exitCommandLine;
}

}  // namespace

std::int64_t startPosition(double beat) {
  return std::llround(beat * bytesPerBeat) / platform::audioBytesPerFrame * platform::audioBytesPerFrame;
}

int runDemo(int argc, char** argv) {
  const CommandLine line = parseCommandLine(argc, argv, screenWidth, screenHeight);
  if (line.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  for (const std::string& warning : line.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  if (!line.valid) return refuse(line.error);
  if (timelineStep(line.startBeat).quit) {
    return refuse("--start: '" + beatText(line.startBeat) + "' is at or past the end of the demo");
  }
  screenWidth = line.width;
  screenHeight = line.height;
  if (!line.captureFile.empty()) return runCapture(line);

  appWindow = new AppWindow;
  appWindow->fullscreen = !line.windowed;
  appWindow->swapInterval = line.vsync ? 1 : 0;
  if (!appWindow->create()) {
    platform::showMessageBox("Error", "Failed to create window!");
    return exitWindow;
  }
  if (appWindow->fullscreen) platform::showCursor(false);
  startCaptionDecoding();  // on worker threads, while the music is decoded here

  try {
    initMusic();
  } catch (const MusicError& error) {
    platform::showMessageBox("Error", error.what());
    return exitMusic;
  }

  if (const int failure = loadGraphics()) return failure;
  startMusic();
  if (line.startBeat > 0) {
    if (!musicStream->setPosition(startPosition(line.startBeat))) {
      return refuse("--start: '" + beatText(line.startBeat) + "' is past the end of " + musicFile);
    }
    musicStream->play(false);
  }
  createCameraAndLights();
  createScreenQuad();

  platform::Message message;
  while (message.kind != platform::MessageKind::Quit) {
    if (platform::peekMessage(message)) {
      platform::dispatchMessage(message);
      continue;
    }
    const double beat = currentBeatTime();
    drawFrameAt(beat);
  }
  return message.exitCode;
}
