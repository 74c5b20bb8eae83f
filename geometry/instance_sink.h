#pragma once
// What a scene renderer produces: per scene call one cylinder (its ring vertex count) and the
// instances drawn with it, in order. The program draws them with MeshDrawSink; tests collect
// them as plain values.
#include "math/mat4.h"

// One lit draw of the scene's cylinder.
struct MeshInstance {
  Mat4 model;     // object to world; "modelMat"
  Vec4 ambient;   // "materialAmb"
  Vec4 diffuse;   // "materialDiff"
  Vec4 specular;  // "materialSpec"
};

class InstanceSink {
 public:
  virtual ~InstanceSink() = default;
  // A scene call starts with its cylinder: `segments` ring vertices (Mesh(segments)).
  virtual void beginMesh(int segments) = 0;
  // One instance of the current cylinder.
  virtual void draw(const MeshInstance& instance) = 0;
  // The scene call is over; the cylinder is released.
  virtual void endMesh() = 0;
};
