#include "show/frame.h"

#include <GL/glew.h>

#include <array>
#include <initializer_list>
#include <optional>

#include "geometry/mesh_sink.h"
#include "gfx/caption_image.h"
#include "gfx/programs.h"
#include "gfx/render_target.h"
#include "gfx/screen_quad.h"
#include "scenes/scenes.h"
#include "scenes/show_tracks.h"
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

bool anyKeys(std::initializer_list<TrackId> ids) {
  for (const TrackId id : ids) {
    if (!showTracks[id].empty()) return true;
  }
  return false;
}

// The point light's colour times the colour tracks' factors, each channel rounded to float once.
Vec4 trackedColour(const Vec4& colour) {
  const double intensity = tracked(TrackId::PointLightIntensity, 1.0);
  return Vec4{static_cast<float>(colour.x * tracked(TrackId::PointLightRed, 1.0) * intensity),
              static_cast<float>(colour.y * tracked(TrackId::PointLightGreen, 1.0) * intensity),
              static_cast<float>(colour.z * tracked(TrackId::PointLightBlue, 1.0) * intensity), colour.w};
}

// The camera and the two lights: without keys on their tracks the start-up's records, the same
// values every frame, set every frame all the same; a track with keys takes its value's place
// (a camera built for the frame, the point light's colours scaled).
void setLightingUniforms() {
  const Camera* camera = sceneCamera;
  std::optional<Camera> trackedCamera;
  if (anyKeys({TrackId::CameraEyeX, TrackId::CameraEyeY, TrackId::CameraEyeZ, TrackId::CameraTargetX,
               TrackId::CameraTargetY, TrackId::CameraTargetZ})) {
    auto at = [](TrackId id, float formula) { return static_cast<float>(tracked(id, formula)); };
    trackedCamera.emplace(Vec3{at(TrackId::CameraEyeX, cameraEye.x), at(TrackId::CameraEyeY, cameraEye.y),
                               at(TrackId::CameraEyeZ, cameraEye.z)},
                          Vec3{at(TrackId::CameraTargetX, cameraTarget.x), at(TrackId::CameraTargetY, cameraTarget.y),
                               at(TrackId::CameraTargetZ, cameraTarget.z)},
                          cameraUp);
    camera = &*trackedCamera;
  }
  Vec4 ambient = pointLight->ambient;
  Vec4 diffuse = pointLight->diffuse;
  Vec4 specular = pointLight->specular;
  if (anyKeys({TrackId::PointLightRed, TrackId::PointLightGreen, TrackId::PointLightBlue,
               TrackId::PointLightIntensity})) {
    ambient = trackedColour(ambient);
    diffuse = trackedColour(diffuse);
    specular = trackedColour(specular);
  }
  const GLuint phongProgram = programHandle(ProgramId::Phong);
  glUseProgram(phongProgram);
  setMat4(phongProgram, "viewMat", camera->viewMatrix());
  setMat4(phongProgram, "projMat", camera->projectionMatrix());
  setVec4(phongProgram, "lightAmb", ambient);
  setVec4(phongProgram, "lightDiff", diffuse);
  setVec4(phongProgram, "lightSpec", specular);
  setVec4(phongProgram, "lightPos", pointLight->position);
  setFloat(phongProgram, "shininess", 5.0f);
  setVec4(phongProgram, "spotPos", spotLight->position);
  setVec4(phongProgram, "spotLookAtPnt", spotLight->lookAtPoint);
  setFloat(phongProgram, "spotAngAtten",
           static_cast<float>(tracked(TrackId::SpotLightFalloff, spotLight->angularAttenuation)));
  setFloat(phongProgram, "spotConeAngle", static_cast<float>(tracked(TrackId::SpotLightCone, spotLight->coneAngle)));
  setVec4(phongProgram, "camPos", camera->camPos());
}

// A uniform of a shader that only a track sets: while the track has no keys the call is never
// made and the shader reads GL's initial 0, which stands for the program's own formula. Once
// the keys are gone, the uniform is put back to 0 once, in each program that was handed a value.
void setTrackedUniform(GLuint program, const char* name, TrackId id, float (*uniformOf)(double value), bool& handed) {
  const Track& track = showTracks[id];
  if (!track.empty()) {
    glUniform1f(glGetUniformLocation(program, name), uniformOf(trackValue(track, showTracks.row)));
    handed = true;
  } else if (handed) {
    glUniform1f(glGetUniformLocation(program, name), 0.0f);
    handed = false;
  }
}

bool captionFadeHanded = false;                  // captionFadeOut of the TextShader program
std::array<bool, programCount> lookMixHanded{};  // lookMix, by ProgramId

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
  showTracks.row = beat * rowsPerBeat;
  setLightingUniforms();
  const TimelineEntry entry = timelineEntry(beat);
  MeshDrawSink meshes(programHandle(ProgramId::Phong));
  entry.scene(entry.sceneTime, meshes);
  if (entry.particles) drawParticleLayer(beat, meshes);
  if (entry.quit) {
    platform::postQuitMessage(0);
    return;
  }
  if (entry.caption != 0) {
    const GLuint textProgram = programHandle(ProgramId::TextShader);
    glUseProgram(textProgram);
    // A caption program that did not build cannot be made current: the scene's program would
    // draw the caption quad through the scene's vertex arrays, whose buffers are gone (a
    // driver may crash there). The caption is left out until a rebuild succeeds.
    if (programLinked(ProgramId::TextShader)) {
      // caption.opacity o: "captionFadeOut" 1 - o.
      setTrackedUniform(textProgram, "captionFadeOut", TrackId::CaptionOpacity,
                        [](double opacity) { return static_cast<float>(1.0 - opacity); }, captionFadeHanded);
      captions[entry.caption]->draw();
    }
  }
  runPassChain(*entry.finalProgram, tracked(TrackId::LookTime, entry.sectionTime));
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

  bindTarget(0);
  const GLuint program = programHandle(finalProgram);
  glUseProgram(program);
  const GLint finalSampler = glGetUniformLocation(program, "renderedTexture");
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, copyTarget->colorTexture);
  glUniform2f(glGetUniformLocation(program, "resolution"), static_cast<float>(screenWidth),
              static_cast<float>(screenHeight));
  glUniform1f(glGetUniformLocation(program, "time"), static_cast<float>(sectionTime));
  // look.amount a: "lookMix" 1 - a, the share of the plain picture.
  setTrackedUniform(program, "lookMix", TrackId::LookAmount, [](double amount) { return static_cast<float>(1.0 - amount); },
                    lookMixHanded[static_cast<std::size_t>(finalProgram)]);
  glUniform1i(finalSampler, 0);
  screenQuad->draw(program);

  glUseProgram(0);
  platform::swapBuffers(appWindow->window);
}
