// Cylinder field: 31 x 31 touching columns rising and sinking in a ring wave from the centre,
// lit orange by one of eight colour patterns chosen per 8-beat phrase; the view's tilt and spin
// come from the same phrase. 961 draws, i outer, j inner.
#include <cmath>

#include "scenes/scene_frame.h"
#include "scenes/scenes.h"
#include "scenes/show_tracks.h"

namespace {
constexpr int gridHalf = 15;  // cells -15 .. 15 on X and Z

enum class ColourPattern {
  rings,
  stripesAlongX,
  stripesAlongZ,
  turningStripes,
  fastRings,
  lightByHeight,
  interference,
};

// Per 8-beat phrase: tilt about X (radians), turning rate about Y (radians per beat), pattern.
constexpr float fieldTilt[8] = {0.0f, 0.0f, 0.0f, -0.2f, 0.2f, -0.2f, 0.3f, -0.2f};
constexpr float fieldSpin[8] = {0.15f, 0.15f, 0.15f, -0.15f, 0.1f, -0.1f, 0.15f, -0.15f};
constexpr ColourPattern fieldPattern[8] = {
    ColourPattern::rings,          ColourPattern::stripesAlongX, ColourPattern::stripesAlongZ,
    ColourPattern::rings,          ColourPattern::turningStripes, ColourPattern::fastRings,
    ColourPattern::lightByHeight,  ColourPattern::interference,
};

// Raw brightness pow(sin(a) * 0.5 + 0.5, e) of cell (i, j) at distance d and column height h.
double rawBrightness(ColourPattern pattern, int i, int j, float d, float h, double t, float tf) {
  auto wave = [](double a, int e) { return std::pow(std::sin(a) * 0.5 + 0.5, e); };
  switch (pattern) {
    case ColourPattern::rings:
      return wave(d - t, 16);
    case ColourPattern::stripesAlongX:
      return wave(i * 0.25 - t * 2, 16);
    case ColourPattern::stripesAlongZ:
      return wave(j * 0.25 - t * 2, 16);
    case ColourPattern::turningStripes: {
      const float c = static_cast<float>(std::cos(static_cast<double>(tf)));
      const float s = static_cast<float>(std::sin(static_cast<double>(tf)));
      // The products j * c and i * s are single precision.
      return wave(static_cast<float>(j * c) * 0.5 + static_cast<float>(i * s) * 0.5 - t * 2, 16);
    }
    case ColourPattern::fastRings:
      return wave(d * 0.5 - t * 4, 32);
    case ColourPattern::lightByHeight:
      return wave(h * 2.5, 32);
    case ColourPattern::interference: {
      const double p = h * 0.2;
      const double q = i * 0.2;
      const double u = std::sin(std::sin(q - t) + (p + t));
      const double v = std::sin(std::sin(p - t) + (q + t));
      return wave(u * v * 4, 32);
    }
  }
  return 0.0;
}
}  // namespace

void drawCylinderFieldScene(double t, InstanceSink& out) {
  SceneFrame frame(out, 16, halfDiffuseMaterial);

  const int k = phraseIndex(t);
  // The view: the eye 2 over the centre and 10 back, the phrase's tilt and turn (the tracks
  // cylinder_field.camera.*).
  frame.stack.multiply(Mat4::translation(0.0f, static_cast<float>(-tracked(TrackId::FieldCameraHeight, 2.0)),
                                         static_cast<float>(-tracked(TrackId::FieldCameraDistance, 10.0))));
  frame.stack.multiply(Mat4::rotationX(static_cast<float>(tracked(TrackId::FieldCameraTilt, fieldTilt[k] + 1.0))));
  frame.stack.multiply(Mat4::rotationY(static_cast<float>(tracked(TrackId::FieldCameraTurn, fieldSpin[k] * t + 1.0))));

  const double g1 = 1 - 1 / (t * 0.1 + 1);        // wave height: 0 at t = 0, -> 1
  const double g2 = 1 - 1 / ((t - 8) * 0.1 + 1);  // light fade-in: < 0 before t = 8, -> 1
  const float tf = static_cast<float>(t);

  for (int i = -gridHalf; i <= gridHalf; ++i) {
    for (int j = -gridHalf; j <= gridHalf; ++j) {
      const float d = static_cast<float>(std::sqrt(i * i + j * j));
      const float h = static_cast<float>(std::sin(d * 1.5 - t) * g1);
      const float m0 = static_cast<float>(rawBrightness(fieldPattern[k], i, j, d, h, t, tf));
      float m = static_cast<float>(m0 * g2);
      if (m < 0) m = 0;
      frame.mesh.ambient = materialColour(m * 0.9 + 0.1, m * 0.5 + 0.1, m * 0.3 + 0.1);
      // A column of radius 0.5 and height 5 centred at height h.
      drawInstance(frame, {Mat4::translation(static_cast<float>(i), h, static_cast<float>(j)),
                           Mat4::scaling(0.5f, 2.5f, 0.5f)});
    }
  }
}
