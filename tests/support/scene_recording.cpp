/*
 * Turns a scene's calls into plain values and reads its matrices back in double precision.
 * recordScene gives the scene a new sink, whose open flag marks a draw outside beginMesh and
 * endMesh as stray but still stores it. The vector helpers then take the stored matrices apart.
 */
#include "support/scene_recording.h"

#include <cmath>

void CollectingSink::beginMesh(int segments) {
  ++scene.begins;
  scene.segments = segments;
  open_ = true;
}

void CollectingSink::draw(const MeshInstance& instance) {
  if (!open_) ++scene.strayDraws;
  scene.instances.push_back(instance);
}

void CollectingSink::endMesh() {
  ++scene.ends;
  open_ = false;
}

RecordedScene recordScene(SceneFunction draw, double t) {
  CollectingSink sink;
  draw(t, sink);
  return sink.scene;
}

Vec3d operator+(Vec3d a, Vec3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3d operator-(Vec3d a, Vec3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3d operator*(double s, Vec3d v) { return {s * v.x, s * v.y, s * v.z}; }
double dot(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3d cross(Vec3d a, Vec3d b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(Vec3d v) { return std::sqrt(dot(v, v)); }

Vec3d originOf(const Mat4& m) { return {m.m[3], m.m[7], m.m[11]}; }
Vec3d axisOf(const Mat4& m, int c) { return {m.m[c], m.m[4 + c], m.m[8 + c]}; }
Vec3d applyTo(const Mat4& m, Vec3d p) {
  return originOf(m) + p.x * axisOf(m, 0) + p.y * axisOf(m, 1) + p.z * axisOf(m, 2);
}

// The remainder goes to the nearest whole turn, so 3.1 against -3.1 gives about -0.083 rather than
// 6.2.
double angleBetween(double a, double b) { return std::remainder(a - b, 2 * 3.141592653589793); }

BaseTurn baseTurnOf(Vec3d ex, Vec3d ey) {
  ex = (1 / length(ex)) * ex;
  ey = (1 / length(ey)) * ey;
  // ey holds no spin, so the tilt is found first and then cancelled out of ex. Giving atan2 both
  // sine and cosine keeps the quadrant.
  const double tilt = std::atan2(ey.z, ey.y);
  // sin tilt * ex.y - cos tilt * ex.z = (sin^2 + cos^2) sin spin
  const double sinSpin = std::sin(tilt) * ex.y - std::cos(tilt) * ex.z;
  return {tilt, std::atan2(sinSpin, ex.x)};
}
