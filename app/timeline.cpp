/*
 * Turns a beat into a finished frame. A lookup first picks the scene, its time, the particles, the
 * caption and the final program: the first 256 beats come from one table in steps of 32, the later
 * ones from a second in steps of 4. The draw then sets the lighting, runs the scene, particles and
 * caption in that order, and passes the picture through a copy to the window. Camera, lights,
 * targets and programs are globals that must exist before the first draw.
 */
#include "app/timeline.h"

#include "app/app_window.h"
#include "app/globals.h"
#include "geometry/mesh_sink.h"
#include "gfx/caption_image.h"
#include "gfx/programs.h"
#include "gfx/render_target.h"
#include "gfx/screen_quad.h"
#include "platform/window.h"
#include "scenes/scenes.h"

namespace {

struct SectionRow {
  SceneRenderer scene;
  double sceneOffset;  // scene time = beat - sceneOffset
  bool particles;
  int caption;
  // The address and not the program's number: the number is read only when a frame is drawn, so a
  // program built after this table is found.
  const GLuint* finalProgram;
};

// Sections 0 to 7; from section 8 on the end table applies.
const SectionRow sectionTable[8] = {
    {drawIntroScene, 0.0, false, 8, &postIntroProgram},
    {drawSpiralChainsScene, 32.0, true, 0, &postEffect0Program},
    {drawCityScene, 64.0, true, 0, &postCityProgram},
    {drawCityScene, 64.0, true, 0, &postCityProgram},
    {drawBranchingTreeScene, 128.0, true, 0, &postEffect1Program},
    {drawArcScene, 160.0, true, 9, &postArcProgram},
    {drawCylinderFieldScene, 192.0, true, 0, &postCylinderFieldProgram},
    {drawCylinderFieldScene, 192.0, true, 0, &postCylinderFieldProgram},
};

struct EndRow {
  int caption;
  const GLuint* finalProgram;
};

// Four-beat counts 64 to 75 (beats 256 to 304): greetings, credits, thanks, title.
constexpr std::int32_t firstEndCount = 64;
const EndRow endTable[12] = {
    {1, &chromaticAberrationProgram}, {2, &postEndProgram},
    {3, &postEndProgram},             {6, &postEndProgram},
    {4, &postEndProgram},             {5, &postEndProgram},
    {7, &chromaticAberrationProgram}, {10, &chromaticAberrationProgram},
    {10, &chromaticAberrationProgram}, {8, &chromaticAberrationProgram},
    {8, &chromaticAberrationProgram}, {8, &chromaticAberrationProgram},
};

// GL_TRUE has GL transpose the matrix on upload, as value.m is laid out by rows. The glUniform
// calls act on the program in use, so `program` must be current.
void setMat4(GLuint program, const char* name, const Mat4& value) {
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_TRUE, value.m);
}

void setVec4(GLuint program, const char* name, const Vec4& value) {
  glUniform4fv(glGetUniformLocation(program, name), 1, value.data());
}

void setFloat(GLuint program, const char* name, float value) {
  glUniform1f(glGetUniformLocation(program, name), value);
}

void setLightingUniforms() {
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

void bindTarget(GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, screenWidth, screenHeight);
}

void runPassChain(GLuint finalProgram, double sectionTime) {
  bindTarget(copyTarget->framebuffer);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  glUseProgram(screenQuadProgram);
  const GLint copySampler = glGetUniformLocation(screenQuadProgram, "renderedTexture");
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTarget->colorTexture);
  glUniform1i(copySampler, 0);
  screenQuad->draw(screenQuadProgram);

  // The copy must be finished before the window's framebuffer is bound, because a texture may not
  // be sampled while it is being drawn into.
  bindTarget(0);
  glUseProgram(finalProgram);
  const GLint finalSampler = glGetUniformLocation(finalProgram, "renderedTexture");
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, copyTarget->colorTexture);
  glUniform2f(glGetUniformLocation(finalProgram, "resolution"), static_cast<float>(screenWidth),
              static_cast<float>(screenHeight));
  // A final program without one of these uniforms gives location -1, which glUniform ignores, so
  // the same calls serve them all.
  glUniform1f(glGetUniformLocation(finalProgram, "time"), static_cast<float>(sectionTime));
  glUniform1i(finalSampler, 0);
  screenQuad->draw(finalProgram);

  glUseProgram(0);
  platform::swapBuffers(appWindow->window);
}

}  // namespace

TimelineStep timelineStep(double beat) {
  TimelineStep step;
  // The casts cut toward zero: beat 100 gives section 3, four-beat count 25 and section time 4,
  // and with the city's offset of 64 a scene time of 36.
  step.section = static_cast<std::int32_t>(beat * 0.03125);
  step.fourBeatCount = static_cast<std::int32_t>(beat * 0.25);
  step.sectionTime = beat - 32.0 * step.section;
  if (step.section >= 0 && step.section < 8) {
    const SectionRow& row = sectionTable[step.section];
    step.scene = row.scene;
    step.sceneTime = beat - row.sceneOffset;
    step.particles = row.particles;
    step.caption = row.caption;
    step.finalProgram = row.finalProgram;
    return step;
  }
  step.scene = drawCylinderFieldScene;
  // Steps back one section, so that the scene time starts at 32 in each end section: beat 256
  // gives 32, beat 287 gives 63 and beat 288 gives 32 again.
  step.sceneTime = beat - 32.0 * (step.section - 1);
  step.particles = true;
  const std::int32_t endIndex = step.fourBeatCount - firstEndCount;
  // Beat 256 is count 64, index 0; beat 304 is count 76, index 12, and quits. A beat of -32 or
  // less gets here too, with a negative index.
  if (endIndex < 0 || endIndex >= 12) {
    step.quit = true;
    return step;
  }
  step.caption = endTable[endIndex].caption;
  step.finalProgram = endTable[endIndex].finalProgram;
  return step;
}

void drawFrame(double beat) {
  setLightingUniforms();
  const TimelineStep step = timelineStep(beat);
  MeshDrawSink meshes(phongProgram);
  step.scene(step.sceneTime, meshes);
  if (step.particles) drawParticleLayer(beat, meshes);
  // Must come before finalProgram is dereferenced, since a quitting step was given none.
  if (step.quit) {
    platform::postQuitMessage(0);
    return;
  }
  if (step.caption != 0) {
    glUseProgram(textShaderProgram);
    captions[step.caption]->draw();
  }
  runPassChain(*step.finalProgram, step.sectionTime);
}
