// Intro: a 21 x 21 grid of upright seven-sided cylinders, one unit apart, sliding along +X by
// the fractional beat, so the field glides without end. 441 draws, column by column.
#include <cmath>

#include "scenes/scene_frame.h"
#include "scenes/scenes.h"

void drawIntroScene(double t, InstanceSink& out) {
  SceneFrame frame(out, 8, halfDiffuseMaterial);

  const double f = std::fmod(t, 1.0);  // sign of t
  for (int c = -10; c <= 10; ++c) {
    const float x = static_cast<float>(c + f);
    for (int r = -10; r <= 10; ++r) {
      drawInstance(frame, {Mat4::translation(x, 0.0f, static_cast<float>(r))});
    }
  }
}
