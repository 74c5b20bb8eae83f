#pragma once
#include <GL/glew.h>

#include <string>
#include <vector>

#include "gfx/program_id.h"

// A program and its two shader files, relative to the working directory.
struct ProgramRow {
  ProgramId id;
  const char* vertexFile;
  const char* fragmentFile;
};
inline constexpr int programCount = static_cast<int>(ProgramId::PostEnd) + 1;
// The eleven programs in build order; row i is the program of id i.
extern const ProgramRow programTable[programCount];

// Builds every row of the table in order.
void buildPrograms();
// Builds row `row` of the table (0 to programCount - 1): buildPrograms, one row at a time.
void buildProgram(int row);

// A program's handle as it stands now: 0 until built, and 0 for the whole run when a
// compilation of its row fails; a failed link leaves the unlinked program's handle.
GLuint programHandle(ProgramId id);
// Whether the program in the id's place linked: false before it is built and after its build
// failed (a compilation, and so handle 0, or the link), until a rebuild succeeds. Known from
// the build: no GL query.
bool programLinked(ProgramId id);
// Puts a program built elsewhere in the id's place (tests that build their own shaders); one
// that is not 0 counts as linked.
void setProgramHandle(ProgramId id, GLuint handle);

// The ids of the rows that read `file` (as their vertex or fragment shader), in table order.
std::vector<ProgramId> programsUsing(const std::string& file);
// The shader files of the table, each once, in the order the table first names them.
std::vector<std::string> programFiles();
// Builds the id's row again from its files, quietly. On success the new program takes the id's
// place (the one it replaces is deleted) and true; on failure the id keeps its program, and
// `log` names the file at fault and holds the compiler's or linker's log.
bool rebuildProgram(ProgramId id, std::string* log);
