#include "scenes/scene_frame.h"

#include <cmath>

SceneFrame::SceneFrame(InstanceSink& out, int segments, const SceneMaterial& material)
    : mesh(out, segments) {
  mesh.ambient = material.ambient;
  mesh.diffuse = material.diffuse;
  mesh.specular = material.specular;
  stack.push(Mat4::identity());
}

void drawInstance(SceneFrame& frame, std::initializer_list<Mat4> transforms) {
  frame.stack.push(frame.stack.top());
  for (const Mat4& m : transforms) frame.stack.multiply(m);
  drawTop(frame);
  frame.stack.pop();
}

void drawTop(SceneFrame& frame) {
  frame.mesh.model = frame.stack.top();
  frame.mesh.draw();
}

int phraseIndex(double t) {
  // The remainder by 8 keeps the integer conversion in range; it has the dividend's sign, and
  // (b mod 8) & 7 == b & 7 for every integer b.
  const double phrase = std::fmod(std::trunc(t * 0.125), 8.0);
  if (std::isnan(phrase)) return 0;
  return static_cast<int>(phrase) & 7;
}
