#include "gfx/programs.h"

#include "gfx/shader_program.h"

constexpr ProgramRow programTable[programCount] = {
    {ProgramId::Phong, "phong.vert", "phong.frag"},
    {ProgramId::ScreenQuad, "screenquad.vert", "screenquad.frag"},
    {ProgramId::ChromaticAberration, "screenquad.vert", "chromaticaberration.frag"},
    {ProgramId::TextShader, "screenquad.vert", "textshader.frag"},
    {ProgramId::PostIntro, "screenquad.vert", "post_intro.frag"},
    {ProgramId::PostEffect0, "screenquad.vert", "post_effect0.frag"},
    {ProgramId::PostCity, "screenquad.vert", "post_city.frag"},
    {ProgramId::PostEffect1, "screenquad.vert", "post_effect1.frag"},
    {ProgramId::PostArc, "screenquad.vert", "post_arc.frag"},
    {ProgramId::PostCylinderField, "screenquad.vert", "post_cylinderfield.frag"},
    {ProgramId::PostEnd, "screenquad.vert", "post_end.frag"},
};

namespace {

// A missing row leaves a zero row (id Phong) in its place.
constexpr bool everyRowAtItsId() {
  for (int i = 0; i < programCount; ++i) {
    if (static_cast<int>(programTable[i].id) != i) return false;
  }
  return true;
}
static_assert(everyRowAtItsId(), "programTable: row i must be the program of ProgramId i");

GLuint handles[programCount] = {};  // by id

int indexOf(ProgramId id) { return static_cast<int>(id); }

}  // namespace

void buildPrograms() {
  ShaderProgram builder;
  for (const ProgramRow& row : programTable) {
    builder.build(row.vertexFile, row.fragmentFile, &handles[indexOf(row.id)]);
  }
}

GLuint programHandle(ProgramId id) { return handles[indexOf(id)]; }

void setProgramHandle(ProgramId id, GLuint handle) { handles[indexOf(id)] = handle; }
