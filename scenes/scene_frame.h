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
constexpr Vec4 materialColour(double r, double g, double b) {
  return Vec4{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 0.0f};
}

// The colours a scene gives its cylinder when it builds it.
struct SceneMaterial {
  Vec4 ambient;
  Vec4 diffuse;
  Vec4 specular;
};

// The scenes' three material sets.
// 0.1 throughout: spiral chains, branching tree.
inline constexpr SceneMaterial greyMaterial{materialColour(0.1, 0.1, 0.1),
                                            materialColour(0.1, 0.1, 0.1),
                                            materialColour(0.1, 0.1, 0.1)};
// Diffuse about half the rest: intro, city, arc, cylinder field.
inline constexpr SceneMaterial halfDiffuseMaterial{materialColour(0.1, 0.1, 0.1),
                                                   materialColour(0.051, 0.051, 0.051),
                                                   materialColour(0.1, 0.1, 0.1)};
// A brighter ambient: particle layer.
inline constexpr SceneMaterial particleMaterial{materialColour(0.3, 0.3, 0.3),
                                                materialColour(0.1, 0.1, 0.1),
                                                materialColour(0.1, 0.1, 0.1)};

// One scene call's cylinder and stack. Built, the mesh begins on the sink with `segments` ring
// vertices and takes `material`, and the stack holds the scene base Mat4::identity; destroyed,
// the stack goes first, then the mesh ends.
struct SceneFrame {
  SceneFrame(InstanceSink& out, int segments, const SceneMaterial& material);

  SceneMesh mesh;
  MatrixStack stack;
};

// One instance: push a copy of the top, multiply it by `transforms` in order (the last one acts
// first on the vertices), copy the top into mesh.model, draw, pop.
void drawInstance(SceneFrame& frame, std::initializer_list<Mat4> transforms);

// Copies the top into mesh.model and draws; the stack is unchanged.
void drawTop(SceneFrame& frame);

// Row of an eight-entry per-phrase table: trunc(t * 0.125) & 7, phrases of 8 beats (two bars).
// Defined for every t (NaN gives row 0); a negative phrase -b maps to row (-b) & 7 as in two's
// complement.
int phraseIndex(double t);
