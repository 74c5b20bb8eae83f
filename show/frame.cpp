/*
 * Draws one beat in three steps: the scene with its particles and caption into sceneTarget, a
 * full-screen copy into copyTarget, then the section's final program from that copy to the window.
 * beginFrame has to run before drawFrame, which draws into whatever framebuffer is bound and
 * counts on its cleared depth. The objects come from the start-up's globals, and a complete frame
 * leaves the window bound so that the next frame's opening clear reaches it.
 */
#include "show/frame.h"

#include <GL/glew.h>

#include "geometry/mesh_sink.h"
#include "gfx/caption_image.h"
#include "gfx/programs.h"
#include "gfx/render_target.h"
#include "gfx/screen_quad.h"
#include "scenes/scenes.h"
#include "show/app_window.h"
#include "show/globals.h"
#include "show/timeline.h"
#include "window/window.h"

namespace {

constexpr GLbitfield allBuffers = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// glUniform calls write to the program in use, not to the one passed here, so glUseProgram must
// come first. GL_TRUE transposes on upload, because Mat4 keeps its values row by row.
void setMat4(GLuint program, const char* name, const Mat4& value) {
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_TRUE, value.m);
}

void setVec4(GLuint program, const char* name, const Vec4& value) {
  glUniform4fv(glGetUniformLocation(program, name), 1, value.data());
}

void setFloat(GLuint program, const char* name, float value) {
  glUniform1f(glGetUniformLocation(program, name), value);
}

// The camera and the two lights; the same values every frame, set every frame all the same.
void setLightingUniforms() {
  const GLuint phongProgram = programHandle(ProgramId::Phong);
  glUseProgram(phongProgram);
  setMat4(phongProgram, "viewMat", sceneCamera->viewMatrix());
  setMat4(phongProgram, "projMat", sceneCamera->projectionMatrix());
  setVec4(phongProgram, "lightAmb", pointLight->ambient);
  setVec4(phongProgram, "lightDiff", pointLight->diffuse);
  setVec4(phongProgram, "lightSpec", pointLight->specular);
  setVec4(phongProgram, "lightPos", pointLight->position);
  setFloat(phongProgram, "shininess", 5.0f);
  setVec4(phongProgram, "spotPos", spotLight->position);
  setVec4(phongProgram, "spotLookAtPnt", spotLight->lookAtPoint);
  setFloat(phongProgram, "spotAngAtten", spotLight->angularAttenuation);
  setFloat(phongProgram, "spotConeAngle", spotLight->coneAngle);
  setVec4(phongProgram, "camPos", sceneCamera->camPos());
}

// The viewport belongs to the context, not to the framebuffer, so it is set along with the
// binding.
void bindTarget(GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, screenWidth, screenHeight);
}

}  // namespace

void drawFrameAt(double beat) {
  appWindow->updateTitle(beat);
  beginFrame();
  drawFrame(beat);
}

void beginFrame() {
  glClearColor(0.09f, 0.05f, 0.06f, 1.0f);
  glClear(allBuffers);
  bindTarget(sceneTarget->framebuffer);
  glClear(allBuffers);
  // The test stays on through the passes, which is why a target's depth has to be cleared before
  // its quad is drawn.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
}

void drawFrame(double beat) {
  setLightingUniforms();
  const TimelineEntry entry = timelineEntry(beat);
  MeshDrawSink meshes(programHandle(ProgramId::Phong));
  entry.scene(entry.sceneTime, meshes);
  if (entry.particles) drawParticleLayer(beat, meshes);
  // Tested after the scene has run, so a quitting entry needs a callable scene too.
  if (entry.quit) {
    platform::postQuitMessage(0);
    return;
  }
  if (entry.caption != 0) {
    glUseProgram(programHandle(ProgramId::TextShader));
    captions[entry.caption]->draw();
  }
  runPassChain(*entry.finalProgram, entry.sectionTime);
}

void runPassChain(ProgramId finalProgram, double sectionTime) {
  bindTarget(copyTarget->framebuffer);
  glClear(allBuffers);

  const GLuint copyProgram = programHandle(ProgramId::ScreenQuad);
  glUseProgram(copyProgram);
  const GLint copySampler = glGetUniformLocation(copyProgram, "renderedTexture");
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTarget->colorTexture);
  glUniform1i(copySampler, 0);
  screenQuad->draw(copyProgram);

  // No clear here: the window's buffers were cleared by beginFrame, or for the first frame by
  // applyInitialGlState.
  bindTarget(0);
  const GLuint program = programHandle(finalProgram);
  glUseProgram(program);
  const GLint finalSampler = glGetUniformLocation(program, "renderedTexture");
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, copyTarget->colorTexture);
  glUniform2f(glGetUniformLocation(program, "resolution"), static_cast<float>(screenWidth),
              static_cast<float>(screenHeight));
  glUniform1f(glGetUniformLocation(program, "time"), static_cast<float>(sectionTime));
  glUniform1i(finalSampler, 0);
  screenQuad->draw(program);

  glUseProgram(0);
  platform::swapBuffers(appWindow->window);
}
