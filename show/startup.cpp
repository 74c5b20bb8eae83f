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
#include "show/show_loading.h"
#include "web/page.h"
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

// The audio output and musicStream, decoded and not yet playing; first the file, where a page
// is still fetching it.
int openMusic(const StartupConfig& config) {
  if (!config.music) return 0;
  if (platform::page::stillArriving(musicFile)) return stageGoesOn;
  try {
    if (initMusicPart(std::chrono::steady_clock::now() + stagePart)) return stageGoesOn;
  } catch (const MusicError& error) {
    platform::showMessageBox("Error", error.what());
    return exitData;
  }
  return 0;
}

// The one vertex array object of the run, bound for good, and the eleven programs, one a part.
int buildShaders(const StartupConfig&) {
  static int row = 0;  // the program the next part builds
  if (row == 0) {
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
  }
  buildProgram(row);
  row = (row + 1) % programCount;
  return row == 0 ? 0 : stageGoesOn;
}

// Uploads the ten pictures in caption order, one a part, each once it is there (a page may
// still be fetching it).
int loadCaptions(const StartupConfig&) {
  static int next = 1;  // the caption the next part uploads
  const int n = next;
  if (platform::page::stillArriving(captionFiles[n - 1])) return stageGoesOn;
  next = n == captionCount ? 1 : n + 1;
  try {
    auto* made = new CaptionImage(takeDecodedCaption(n - 1));
    delete std::exchange(captions[n], made);
  } catch (const CaptionLoadError& error) {
    next = 1;
    platform::showMessageBox("Error", error.what());
    return exitCaption;
  }
  return n == captionCount ? 0 : stageGoesOn;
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
  sceneCamera = new Camera(cameraEye, cameraTarget, cameraUp);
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

// The show file's running order and tracks, or the built-in order (show/show_loading.h).
int readShow(const StartupConfig&) {
  loadShowAtStart();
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
    {"show file", readShow},
    {"screen quad", createScreenQuad, true},
};

namespace {
StartupConfig lastConfig;  // of the last startUp
}  // namespace

bool glContextAway() {
  return appWindow && platform::contextLost(appWindow->window) && !platform::contextRestoreWaiting();
}

int runStage(const StartupStage& stage, const StartupConfig& config) {
  int result = stageGoesOn;
  while (result == stageGoesOn) result = stage.run(config);
  return result;
}

int startUp(const StartupConfig& config) {
  StartupParts parts;
  int result = stageGoesOn;
  while (result == stageGoesOn) result = startUpPart(parts, config);
  return result;
}

int startUpPart(StartupParts& parts, const StartupConfig& config) {
  if (parts.stage == 0) lastConfig = config;
  if (parts.stage >= startupStageCount) return 0;
  const StartupStage& stage = startupStages[parts.stage];
  // A context lost between two parts (a page's): nothing is made on it. The start waits for it to
  // come back, when the window's ContextRestored makes every GL object anew (rebuildGlObjects).
  if (stage.makesGlObjects && glContextAway()) return stageGoesOn;
  const int result = stage.run(config);
  if (result == stageGoesOn) return stageGoesOn;
  if (result != 0) return result;
  return ++parts.stage < startupStageCount ? stageGoesOn : 0;
}

int rebuildGlObjects() {
  // Errors recorded while the context was lost belong to none of the objects made here (the
  // shaders' stage reads pending errors as its own).
  for (int n = 0; n < 16 && glGetError() != GL_NO_ERROR; ++n) {
  }
  applyInitialGlState();
  for (const StartupStage& stage : startupStages) {
    if (!stage.makesGlObjects) continue;
    if (const int failure = runStage(stage, lastConfig)) return failure;
    // Lost again meanwhile: the next restore makes them all anew.
    if (platform::contextLost(appWindow->window)) return 0;
  }
  return 0;
}
