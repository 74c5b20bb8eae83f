#include "app/demo.h"

#include "app/app_window.h"
#include "app/command_line.h"
#include "app/globals.h"
#include "app/music.h"
#include "app/startup.h"
#include "platform/window.h"

int runDemo(int argc, char** argv) {
  const CommandLine line = parseCommandLine(argc, argv, screenWidth, screenHeight);
  if (!line.valid) {
    platform::showMessageBox("Error", line.error.c_str());
    return exitCommandLine;
  }
  screenWidth = line.width;
  screenHeight = line.height;

  appWindow = new AppWindow;
  if (!appWindow->create()) {
    platform::showMessageBox("Error", "Failed to create window!");
    return exitWindow;
  }
  platform::showCursor(false);

  try {
    initMusic();
  } catch (const MusicError& error) {
    platform::showMessageBox("Error", error.what());
    return exitMusic;
  }

  if (const int failure = loadGraphics()) return failure;
  startMusic();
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
