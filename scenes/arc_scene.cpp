// Arc: up to ten radial bars, 10 degrees apart from -50 to +40 degrees, appearing four per beat;
// the arc's plane swings from -3 rad about Y back towards the camera and rocks about Z, and a
// green highlight runs along it once per beat. 0 to 10 draws.
#include <cmath>

#include "scenes/scene_frame.h"
#include "scenes/scenes.h"
#include "scenes/show_tracks.h"

namespace {
constexpr int maxBars = 10;

// min(trunc(t * 4), 10), and 0 for negative or undefined t.
int barCount(double t) {
  const double bars = std::trunc(t * 4);
  if (bars >= maxBars) return maxBars;
  return bars > 0 ? static_cast<int>(bars) : 0;
}
}  // namespace

void drawArcScene(double t, InstanceSink& out) {
  SceneFrame frame(out, 8, halfDiffuseMaterial);

  const int bars = barCount(t);
  // The view's roll and swing (the tracks arc.camera.*).
  frame.stack.multiply(Mat4::rotationZ(static_cast<float>(tracked(TrackId::ArcCameraRoll, std::sin(t * 0.1 + 1.0) * 0.1))));
  frame.stack.multiply(Mat4::rotationY(static_cast<float>(tracked(TrackId::ArcCameraSwing, -3.0 / (t + 1.0)))));

  const double phase = t * 355 / 113 * 2.0;
  const float r = static_cast<float>(std::sin(t * 0.3) * 0.1 + 3.0);  // arc radius

  for (int i = 0; i < bars; ++i) {
    const float w = static_cast<float>(std::pow(std::cos(i * 0.5 - phase) * 0.5 + 0.5, 16) + 0.2);
    frame.mesh.ambient = materialColour(w * 0.1, w * 0.9, w * 0.4);
    // Cylinder squeezed to radius 0.125 and length 1, laid along X, moved out to r, turned to
    // its place on the arc.
    drawInstance(frame, {Mat4::rotationZ(static_cast<float>((i - 5.0) * 10.0), degrees),
                         Mat4::translation(r, 0.0f, 0.0f), Mat4::rotationZ(90.0f, degrees),
                         Mat4::scaling(0.125f, 0.5f, 0.125f)});
  }
}
