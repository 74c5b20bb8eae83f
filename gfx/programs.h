#pragma once
#include <GL/glew.h>

#include "gfx/program_id.h"

// The eleven program handles. 0 until built, and 0 for the whole run when a compilation of
// the row fails; a failed link leaves the unlinked program's handle.
extern GLuint phongProgram;
extern GLuint screenQuadProgram;
extern GLuint chromaticAberrationProgram;
extern GLuint textShaderProgram;
extern GLuint postIntroProgram;
extern GLuint postEffect0Program;
extern GLuint postCityProgram;
extern GLuint postEffect1Program;
extern GLuint postArcProgram;
extern GLuint postCylinderFieldProgram;
extern GLuint postEndProgram;

struct ProgramRow {
  GLuint* handle;
  const char* vertexFile;
  const char* fragmentFile;
};
inline constexpr int programCount = 11;
extern const ProgramRow programTable[programCount];

// Builds every row of the table in order with one ShaderProgram builder.
void buildPrograms();

// The handle of a program's row, as it stands now (0 before buildPrograms).
GLuint programHandle(ProgramId id);
