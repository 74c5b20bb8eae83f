/*
 * Creates the graphics objects that drawing uses and leaves them in globals. loadGraphics() runs
 * its four steps in order and stops at the first one that returns an exit code; the camera, lights
 * and screen quad have calls of their own. The GL steps need a current context whose functions are
 * already loaded.
 */
#include "app/startup.h"

#include <GL/glew.h>

#include <string>
#include <utility>

#include "app/app_window.h"
#include "app/caption_decoding.h"
#include "app/exit_codes.h"
#include "app/globals.h"
#include "gfx/caption_image.h"
#include "gfx/programs.h"
#include "gfx/render_target.h"
#include "gfx/screen_quad.h"
#include "platform/window.h"

namespace {

bool createRenderTarget(RenderTarget*& target) {
  // The global is set before create() runs, so after a failure it points to a target that was not
  // completed.
  target = new RenderTarget;
  std::string error;
  if (target->create(screenWidth, screenHeight, &error)) return true;
  platform::showMessageBox("Error", error.c_str());
  return false;
}

}  // namespace

void createVertexArray() {
  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
}

int loadCaptions() {
  auto pictures = takeDecodedCaptions();
  try {
    for (int n = 1; n <= captionCount; ++n) {
      // Captions count from 1 and pictures from 0: caption 1 takes pictures[0], which is moved
      // from.
      captions[n] = new CaptionImage(std::move(pictures[static_cast<std::size_t>(n - 1)]));
    }
  } catch (const CaptionLoadError& error) {
    platform::showMessageBox("Error", error.what());
    return exitCaption;
  }
  return 0;
}

int createRenderTargets() {
  // The || stops at the first failure, so copyTarget is not attempted after sceneTarget fails and
  // only one box is shown.
  if (!createRenderTarget(sceneTarget) || !createRenderTarget(copyTarget)) return exitRenderTarget;
  return 0;
}

int loadGraphics() {
  createVertexArray();
  buildPrograms();
  if (const int failure = loadCaptions()) return failure;
  return createRenderTargets();
}

void createCameraAndLights() {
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
}

void createScreenQuad() { screenQuad = new ScreenQuad; }
