#pragma once
// The frame every scene renderer follows: a cylinder and a MatrixStack built per call, the stack
// based on Mat4::identity, every instance drawn by push(top), multiply, model <- top, draw, pop.
// Renderers emit their instances to an InstanceSink and make no GL call themselves.
#include <initializer_list>

#include "geometry/instance_sink.h"
#include "math/matrix_stack.h"

// The scene's one cylinder as its renderer sees it, with a Mesh's state: colours persist from
// draw to draw, the model matrix returns to identity after each. Its life is the scene call's:
// constructed, it begins the sink's mesh; destroyed, it ends it.
class SceneMesh {
 public:
  SceneMesh(InstanceSink& out, int segments) : out_(out) { out_.beginMesh(segments); }
  ~SceneMesh() { out_.endMesh(); }
  SceneMesh(const SceneMesh&) = delete;
  SceneMesh& operator=(const SceneMesh&) = delete;

  Mat4 model = Mat4::identity();  // "modelMat"
  Vec4 ambient{1, 1, 1, 1};       // "materialAmb"
  Vec4 diffuse{1, 1, 1, 1};       // "materialDiff"
  Vec4 specular{1, 1, 1, 1};      // "materialSpec"

  // Emits one instance with the current state, then model <- identity.
  void draw() {
    out_.draw(MeshInstance{model, ambient, diffuse, specular});
    model = Mat4::identity();
  }

 private:
  InstanceSink& out_;
};

// A material colour from double components, each rounded to float once; the fourth is 0.
inline Vec4 materialColour(double r, double g, double b) {
  return Vec4{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 0.0f};
}

// Sets ambient, diffuse and specular at once.
inline void setMaterial(SceneMesh& mesh, Vec4 ambient, Vec4 diffuse, Vec4 specular) {
  mesh.ambient = ambient;
  mesh.diffuse = diffuse;
  mesh.specular = specular;
}

// A new stack holding the scene base Mat4::identity.
MatrixStack sceneStack();

// One instance: push a copy of the top, multiply it by `transforms` in order (the last one acts
// first on the vertices), copy the top into mesh.model, draw, pop.
void drawInstance(MatrixStack& stack, SceneMesh& mesh, std::initializer_list<Mat4> transforms);

// Copies the top into mesh.model and draws; the stack is unchanged.
void drawTop(const MatrixStack& stack, SceneMesh& mesh);

// Row of an eight-entry per-bar table: trunc(t * 0.125) & 7, bars of 8 beats. Defined for every
// t (NaN gives row 0); a negative bar -b maps to row (-b) & 7 as in two's complement.
int barIndex(double t);
