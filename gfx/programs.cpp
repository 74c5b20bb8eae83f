#include "gfx/programs.h"

#include "gfx/shader_program.h"

GLuint phongProgram = 0;
GLuint screenQuadProgram = 0;
GLuint chromaticAberrationProgram = 0;
GLuint textShaderProgram = 0;
GLuint postIntroProgram = 0;
GLuint postEffect0Program = 0;
GLuint postCityProgram = 0;
GLuint postEffect1Program = 0;
GLuint postArcProgram = 0;
GLuint postCylinderFieldProgram = 0;
GLuint postEndProgram = 0;

// Build order. File names are relative to the working directory.
const ProgramRow programTable[programCount] = {
    {&phongProgram, "phong.vert", "phong.frag"},
    {&screenQuadProgram, "screenquad.vert", "screenquad.frag"},
    {&chromaticAberrationProgram, "screenquad.vert", "chromaticaberration.frag"},
    {&textShaderProgram, "screenquad.vert", "textshader.frag"},
    {&postIntroProgram, "screenquad.vert", "post_intro.frag"},
    {&postEffect0Program, "screenquad.vert", "post_effect0.frag"},
    {&postCityProgram, "screenquad.vert", "post_city.frag"},
    {&postEffect1Program, "screenquad.vert", "post_effect1.frag"},
    {&postArcProgram, "screenquad.vert", "post_arc.frag"},
    {&postCylinderFieldProgram, "screenquad.vert", "post_cylinderfield.frag"},
    {&postEndProgram, "screenquad.vert", "post_end.frag"},
};

static_assert(static_cast<int>(ProgramId::PostEnd) == programCount - 1);

void buildPrograms() {
  ShaderProgram builder;
  for (const ProgramRow& row : programTable) {
    builder.build(row.vertexFile, row.fragmentFile, row.handle);
  }
}

GLuint programHandle(ProgramId id) { return *programTable[static_cast<int>(id)].handle; }
