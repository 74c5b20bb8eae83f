// Particle layer: 300 small three-sided prisms scattered over a cube of side 40, each placed
// in the base turned once more than the previous one, drifting smoothly with the beat time.
#include <cmath>

#include "scenes/scene_frame.h"
#include "scenes/scenes.h"

namespace {
constexpr int particleCount = 300;
constexpr double amplitude = 20.0;  // units from the origin per axis, before the turn
constexpr float particleScale = 0.1f;
// Turn added before each particle, degrees about X, then Y, then Z.
constexpr float turnX = 86.0f;
constexpr float turnY = 66.0f;
constexpr float turnZ = 76.0f;
}  // namespace

void drawParticleLayer(double beat, InstanceSink& out) {
  SceneFrame frame(out, 4, particleMaterial);

  // Drift phases, radians: half of 0.041, 0.071 and 0.1 per beat.
  const double p1 = beat * 0.041 * 0.5;
  const double p2 = beat * 0.071 * 0.5;
  const double p3 = beat * 0.1 * 0.5;
  for (int i = 0; i < particleCount; ++i) {
    frame.stack.multiply(Mat4::rotationX(turnX, degrees));
    frame.stack.multiply(Mat4::rotationY(turnY, degrees));
    frame.stack.multiply(Mat4::rotationZ(turnZ, degrees));
    drawInstance(frame,
                 {Mat4::translation(static_cast<float>(std::sin(i * 232.12 + p3) * amplitude),
                                    static_cast<float>(std::sin(i * 532.12 + p2) * amplitude),
                                    static_cast<float>(std::sin(i * 332.12 + p1) * amplitude)),
                  Mat4::scaling(particleScale, particleScale, particleScale)});
  }
}
