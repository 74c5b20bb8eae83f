// Spiral chains: sixteen arms from (-1, 0, 0), each a chain of sixteen links, every link 0.7
// times its parent, shifted and twisted by the frame's phase; a blue pulse runs along each arm.
// 256 draws, arm by arm, each arm from its first link to its last.
#include <cmath>

#include "scenes/scene_frame.h"
#include "scenes/scenes.h"
#include "scenes/spiral_chains.h"

namespace {
constexpr int armCount = 16;
constexpr float linkScale = 0.7f;
// Turn from one arm to the next, degrees about X, then Y, then Z.
constexpr float armTurnX = 86.0f;
constexpr float armTurnY = 66.0f;
constexpr float armTurnZ = 76.0f;
}  // namespace

void drawSpiralChain(SceneFrame& frame, int depth, double x) {
  MatrixStack& stack = frame.stack;
  const int d = depth + 1;
  // Pulse along the arm; the divisor is 133 and the product runs left to right.
  const float p = static_cast<float>(std::pow(std::sin(d - x * 355 / 133 * 0.5) * 0.5 + 0.5, 8) * 1.4);
  const float s = static_cast<float>(x * 0.01 + 0.2);  // spread

  stack.push(stack.top());
  stack.multiply(Mat4::translation(static_cast<float>(std::sin(x * 0.1) * 2 * s),
                                   static_cast<float>(std::sin(x * 0.071) * 2 * s),
                                   static_cast<float>(std::sin(x * 0.041) * 2 * s)));
  const float a = static_cast<float>(x * 0.04 + 0.4);  // twist, radians
  stack.multiply(Mat4::rotationX(a));
  stack.multiply(Mat4::rotationY(a));
  stack.multiply(Mat4::rotationZ(a));
  stack.multiply(Mat4::scaling(linkScale, linkScale, linkScale));
  frame.mesh.ambient = materialColour(p * 0.1 + 0.1, p * 0.4 + 0.1, p * 0.9 + 0.1);
  drawTop(frame);
  if (d < spiralChainLinks) drawSpiralChain(frame, d, x);
  stack.pop();
}

void drawSpiralChainsScene(double t, InstanceSink& out) {
  SceneFrame frame(out, 8, greyMaterial);

  frame.stack.multiply(Mat4::translation(-1.0f, 0.0f, 0.0f));
  // Phase: 355/113 per beat, two extra beats' worth at every 8-beat phrase.
  const double x = (t + 2 * std::trunc(t * 0.125)) * 355 / 113;
  for (int arm = 0; arm < armCount; ++arm) {
    drawSpiralChain(frame, 0, x);
    frame.stack.multiply(Mat4::rotationX(armTurnX, degrees));
    frame.stack.multiply(Mat4::rotationY(armTurnY, degrees));
    frame.stack.multiply(Mat4::rotationZ(armTurnZ, degrees));
  }
}
