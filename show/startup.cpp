#include "show/startup.h"

#include <GL/glew.h>

#include <string>
#include <utility>

#include "gfx/caption_image.h"
#include "gfx/programs.h"
#include "gfx/render_target.h"
#include "gfx/screen_quad.h"
#include "show/app_window.h"
#include "show/caption_decoding.h"
#include "show/command_line.h"
#include "show/exit_codes.h"
#include "show/globals.h"
#include "show/music.h"
#include "window/window.h"

namespace {

// The window record, the window with its display mode and GL contexts and GLEW (or the test's
// window with the first GL state); the cursor hidden in fullscreen; the captions' decoding
// started on worker threads, to overlap the music and the shaders.
int openWindow(const StartupConfig& config) {
  appWindow = new AppWindow;
  if (config.window == WindowKind::TestContext) {
    appWindow->width = screenWidth;
    appWindow->height = screenHeight;
    appWindow->window = config.testWindow;
    applyInitialGlState();
  } else {
    appWindow->fullscreen = config.window == WindowKind::Fullscreen;
    appWindow->swapInterval = config.swapInterval;
    appWindow->shown = config.shown;
    if (!appWindow->create()) {
      platform::showMessageBox("Error", "Failed to create window!");
      return exitWindow;
    }
    if (appWindow->fullscreen) platform::showCursor(false);
  }
  startCaptionDecoding();
  return 0;
}

// The audio output and musicStream, decoded and not yet playing.
int openMusic(const StartupConfig& config) {
  if (!config.music) return 0;
  try {
    initMusic();
  } catch (const MusicError& error) {
    platform::showMessageBox("Error", error.what());
    return exitData;
  }
  return 0;
}

// The one vertex array object of the run, bound for good, and the eleven programs.
int buildShaders(const StartupConfig&) {
  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  buildPrograms();
  return 0;
}

// Uploads the ten pictures in caption order.
int loadCaptions(const StartupConfig&) {
  auto pictures = takeDecodedCaptions();
  try {
    for (int n = 1; n <= captionCount; ++n) {
      auto* made = new CaptionImage(std::move(pictures[static_cast<std::size_t>(n - 1)]));
      delete std::exchange(captions[n], made);
    }
  } catch (const CaptionLoadError& error) {
    platform::showMessageBox("Error", error.what());
    return exitCaption;
  }
  return 0;
}

bool createRenderTarget(RenderTarget*& target) {
  delete std::exchange(target, new RenderTarget);
  std::string error;
  if (target->create(screenWidth, screenHeight, &error)) return true;
  // Nothing is complete on a context lost meanwhile (a browser's, during a rebuild): the target
  // is made again when the context is given back.
  if (platform::contextLost(appWindow->window)) return true;
  platform::showMessageBox("Error", error.c_str());
  return false;
}

// sceneTarget, then copyTarget.
int createRenderTargets(const StartupConfig&) {
  if (!createRenderTarget(sceneTarget) || !createRenderTarget(copyTarget)) return exitRenderTarget;
  return 0;
}

// The music from its beginning, or from the start beat; a start beat past the end of the
// music file is refused like a bad command line.
int startPlayback(const StartupConfig& config) {
  if (!config.music) return 0;
  startMusic();
  if (config.startBeat > 0) {
    if (!musicStream->setPosition(startPosition(config.startBeat))) {
      const std::string text = "--start: '" + beatText(config.startBeat) + "' is past the end of " + musicFile;
      platform::showMessageBox("Error", text.c_str());
      return exitCommandLine;
    }
    musicStream->play(false);
  }
  return 0;
}

// The fixed camera and the point and spot lights.
int createCameraAndLights(const StartupConfig&) {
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
  return 0;
}

int createScreenQuad(const StartupConfig&) {
  delete std::exchange(screenQuad, new ScreenQuad);
  return 0;
}

}  // namespace

const StartupStage startupStages[startupStageCount] = {
    {"window and context", openWindow},
    {"music", openMusic},
    {"shaders", buildShaders, true},
    {"captions", loadCaptions, true},
    {"render targets", createRenderTargets, true},
    {"playback", startPlayback},
    {"camera and lights", createCameraAndLights},
    {"screen quad", createScreenQuad, true},
};

namespace {
StartupConfig lastConfig;  // of the last startUp
}  // namespace

int startUp(const StartupConfig& config) {
  lastConfig = config;
  for (const StartupStage& stage : startupStages) {
    if (const int failure = stage.run(config)) return failure;
  }
  return 0;
}

int rebuildGlObjects() {
  // Errors recorded while the context was lost belong to none of the objects made here (the
  // shaders' stage reads pending errors as its own).
  for (int n = 0; n < 16 && glGetError() != GL_NO_ERROR; ++n) {
  }
  applyInitialGlState();
  for (const StartupStage& stage : startupStages) {
    if (!stage.makesGlObjects) continue;
    if (const int failure = stage.run(lastConfig)) return failure;
    // Lost again meanwhile: the next restore makes them all anew.
    if (platform::contextLost(appWindow->window)) return 0;
  }
  return 0;
}
