#pragma once
// The frame every scene renderer follows: a Mesh and a MatrixStack built per call, the stack
// based on Mat4::identity, every instance drawn by push(top), multiply, model <- top, draw, pop.
#include <initializer_list>

#include "geometry/mesh.h"
#include "math/matrix_stack.h"

// A material colour from double components, each rounded to float once; the fourth is 0.
inline Vec4 materialColour(double r, double g, double b) {
  return Vec4{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 0.0f};
}

// Sets ambient, diffuse and specular at once.
inline void setMaterial(Mesh& mesh, Vec4 ambient, Vec4 diffuse, Vec4 specular) {
  mesh.ambient = ambient;
  mesh.diffuse = diffuse;
  mesh.specular = specular;
}

// A new stack holding the scene base Mat4::identity.
MatrixStack sceneStack();

// One instance: push a copy of the top, multiply it by `transforms` in order (the last one acts
// first on the vertices), copy the top into mesh.model, draw with phongProgram, pop.
void drawInstance(MatrixStack& stack, Mesh& mesh, std::initializer_list<Mat4> transforms);

// Copies the top into mesh.model and draws with phongProgram; the stack is unchanged.
void drawTop(const MatrixStack& stack, Mesh& mesh);

// Row of an eight-entry per-bar table: trunc(t * 0.125) & 7, bars of 8 beats. Defined for every
// t (NaN gives row 0); a negative bar -b maps to row (-b) & 7 as in two's complement.
int barIndex(double t);
