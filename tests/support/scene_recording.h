#pragma once
// What a scene renderer emits, collected as plain values with no GL: the cylinder's ring vertex
// count, every instance in order, and how the mesh calls paired. Plus the few readings of a
// model matrix that the scene tests make (its origin and axes, in double).
#include <vector>

#include "geometry/instance_sink.h"

struct RecordedScene {
  int segments = 0;  // of the last beginMesh
  int begins = 0;
  int ends = 0;
  int strayDraws = 0;  // draws outside beginMesh .. endMesh
  std::vector<MeshInstance> instances;
};

class CollectingSink final : public InstanceSink {
 public:
  RecordedScene scene;

  void beginMesh(int segments) override;
  void draw(const MeshInstance& instance) override;
  void endMesh() override;

 private:
  bool open_ = false;
};

using SceneFunction = void (*)(double t, InstanceSink& out);

// Runs draw(t, sink) on a fresh CollectingSink.
RecordedScene recordScene(SceneFunction draw, double t);

struct Vec3d {
  double x = 0;
  double y = 0;
  double z = 0;
};
Vec3d operator+(Vec3d a, Vec3d b);
Vec3d operator-(Vec3d a, Vec3d b);
Vec3d operator*(double s, Vec3d v);
double dot(Vec3d a, Vec3d b);
Vec3d cross(Vec3d a, Vec3d b);
double length(Vec3d v);

// The image of the mesh's origin: (m[3], m[7], m[11]).
Vec3d originOf(const Mat4& m);
// Column c (0: X, 1: Y, 2: Z) of the upper 3 x 3: the image of the mesh's unit axis.
Vec3d axisOf(const Mat4& m, int c);
// m applied to the point p.
Vec3d applyTo(const Mat4& m, Vec3d p);

// a - b as an angle in (-pi, pi].
double angleBetween(double a, double b);

// A scene base Rx(tilt) Ry(spin) as it shows in the images ex, ey of the unit X and Y axes
// (any common length): ey ~ (0, cos tilt, sin tilt), ex ~ (cos spin, sin tilt sin spin,
// -cos tilt sin spin).
struct BaseTurn {
  double tilt;
  double spin;
};
BaseTurn baseTurnOf(Vec3d ex, Vec3d ey);
