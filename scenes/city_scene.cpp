// City: towers of fixed pseudo-random height on a 31 x 31 grid, shrinking away from the centre,
// on a wide disc; a cyan-green ring sweeps outward every 4 beats once t > 8. The view's tilt and
// spin come from the 8-beat phrase. 248 towers (the heights never change), then the floor.
#include <cmath>

#include "scenes/scene_frame.h"
#include "scenes/scenes.h"
#include "scenes/show_tracks.h"

namespace {
constexpr int gridHalf = 15;           // cells -15 .. 15 on X and Z
constexpr float minTowerHeight = 0.25f;
// Per 8-beat phrase: tilt about X (radians) and turning rate about Y (radians per beat).
constexpr float cityTilt[8] = {0.0f, 0.0f, 0.0f, -0.1f, 0.1f, -0.1f, 0.1f, -0.1f};
constexpr float citySpin[8] = {0.03f, -0.05f, 0.15f, -0.15f, 0.1f, -0.1f, 0.15f, -0.15f};
}  // namespace

void drawCityScene(double t, InstanceSink& out) {
  SceneFrame frame(out, 16, halfDiffuseMaterial);

  const int k = phraseIndex(t);
  // The view: the eye 2 over the centre and 13 back, the phrase's tilt and turn (the tracks
  // city.camera.*).
  frame.stack.multiply(Mat4::translation(0.0f, static_cast<float>(-tracked(TrackId::CityCameraHeight, 2.0)),
                                         static_cast<float>(-tracked(TrackId::CityCameraDistance, 13.0))));
  frame.stack.multiply(Mat4::rotationX(static_cast<float>(tracked(TrackId::CityCameraTilt, cityTilt[k] + 0.1))));
  frame.stack.multiply(Mat4::rotationY(static_cast<float>(tracked(TrackId::CityCameraTurn, citySpin[k] * t + 1.0))));

  const double phase = t * 355 / 113 * 0.5;
  const double g = 1 - 1 / ((t - 8) * 0.1 + 1);  // fade-in: < 0 before t = 8, -> 1 after

  for (int i = -gridHalf; i <= gridHalf; ++i) {
    for (int j = -gridHalf; j <= gridHalf; ++j) {
      const int n = i * i + j * j;
      const float d = static_cast<float>(std::sqrt(n));
      const float h = static_cast<float>(
          std::pow(std::sin(n + 5.12 + i * 97.2 + j * 52.1) * 0.5 + 0.5, 10) / (d * 0.5 + 0.2) * 8);
      float m = static_cast<float>(
          static_cast<float>(std::pow(std::sin(d * 0.25 - phase) * 0.5 + 0.5, 16)) * g);
      if (m < 0) m = 0;
      frame.mesh.ambient = materialColour(m * 0.3 + 0.1, m * 1.5 + 0.1, m * 1.3 + 0.1);
      if (h > minTowerHeight) {
        drawInstance(frame, {Mat4::translation(static_cast<float>(i), h, static_cast<float>(j)),
                             Mat4::scaling(0.5f, h, 0.5f)});
      }
    }
  }

  // Floor: a disc of radius 20, 0.2 thick, in the last cell's colour.
  frame.stack.multiply(Mat4::scaling(20.0f, 0.1f, 20.0f));
  drawTop(frame);
}
