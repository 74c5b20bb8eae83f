#pragma once
// The eleven shader programs by name, without GL: id i is row i of the program table
// (programTable), in build order. programHandle (gfx/programs.h) gives a program's handle.
enum class ProgramId {
  Phong,
  ScreenQuad,
  ChromaticAberration,
  TextShader,
  PostIntro,
  PostEffect0,
  PostCity,
  PostEffect1,
  PostArc,
  PostCylinderField,
  PostEnd,
};
