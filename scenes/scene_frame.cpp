#include "scenes/scene_frame.h"

#include <cmath>

MatrixStack sceneStack() {
  MatrixStack stack;
  stack.push(Mat4::identity());
  return stack;
}

void drawInstance(MatrixStack& stack, SceneMesh& mesh, std::initializer_list<Mat4> transforms) {
  stack.push(stack.top());
  for (const Mat4& m : transforms) stack.multiply(m);
  drawTop(stack, mesh);
  stack.pop();
}

void drawTop(const MatrixStack& stack, SceneMesh& mesh) {
  mesh.model = stack.top();
  mesh.draw();
}

int barIndex(double t) {
  // The remainder by 8 keeps the integer conversion in range; it has the dividend's sign, and
  // (b mod 8) & 7 == b & 7 for every integer b.
  const double bar = std::fmod(std::trunc(t * 0.125), 8.0);
  if (std::isnan(bar)) return 0;
  return static_cast<int>(bar) & 7;
}
