#include "app/demo.h"

#include <GL/glew.h>

#include <cstdio>
#include <string>

#include "app/app_window.h"
#include "app/command_line.h"
#include "app/globals.h"
#include "app/music.h"
#include "app/timeline.h"
#include "gfx/caption_image.h"
#include "gfx/programs.h"
#include "gfx/render_target.h"
#include "gfx/screen_quad.h"
#include "platform/window.h"

namespace {

// Exit codes of start-up failures; a run that ends by its quit request returns 0.
constexpr int exitCommandLine = 10;
constexpr int exitWindow = 1;
constexpr int exitMusic = 2;
constexpr int exitCaption = 3;
constexpr int exitRenderTarget = 4;

bool createRenderTarget(RenderTarget*& target) {
  target = new RenderTarget;
  std::string error;
  if (target->create(&error)) return true;
  platform::showMessageBox("Error", error.c_str());
  return false;
}

void drawOneFrame() {
  const double beat = currentBeatTime();
  appWindow->updateTitle();
  glClearColor(0.09f, 0.05f, 0.06f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget->framebuffer);
  glViewport(0, 0, screenWidth, screenHeight);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  drawFrame(beat);
}

}  // namespace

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

  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);

  buildPrograms();

  try {
    for (int n = 1; n <= captionCount; ++n) captions[n] = new CaptionImage(captionFiles[n - 1]);
  } catch (const CaptionLoadError& error) {
    platform::showMessageBox("Error", error.what());
    return exitCaption;
  }

  if (!createRenderTarget(sceneTarget) || !createRenderTarget(copyTarget)) return exitRenderTarget;

  startMusic();

  sceneCamera = new Camera(Vec3{0, 0, 10}, Vec3{0, 0, 0}, Vec3{0, 1, 0});
  pointLight = new Light;
  pointLight->position = Vec4{10, 10, 10, 0};
  pointLight->ambient = pointLight->diffuse = pointLight->specular = Vec4{1, 1, 1, 0};
  spotLight = new Light;
  spotLight->position = Vec4{10, 10, 10, 0};
  spotLight->ambient = spotLight->diffuse = spotLight->specular = Vec4{1, 1, 1, 0};
  spotLight->lookAtPoint = Vec4{0, 0, 0, 0};
  spotLight->angularAttenuation = 55.0f;
  spotLight->coneAngle = 40.0f;

  screenQuad = new ScreenQuad;

  platform::Message message;
  while (message.kind != platform::MessageKind::Quit) {
    if (platform::peekMessage(message)) {
      platform::dispatchMessage(message);
      continue;
    }
    drawOneFrame();
  }
  return message.exitCode;
}
