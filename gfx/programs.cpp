/*
 * Keeps one GL handle and one linked flag for each row of a fixed table of shader file pairs, both
 * indexed by program id. The first build goes through ShaderProgram, which reports on the standard
 * streams; a rebuild goes through buildProgramQuietly and changes the stored state only on
 * success. The file queries read the table alone and need no GL context.
 */
#include "gfx/programs.h"

#include "gfx/shader_program.h"

#include <algorithm>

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
    // With the last row missing, for example, index 10 would hold id 0 and the check fails.
    if (static_cast<int>(programTable[i].id) != i) return false;
  }
  return true;
}
// rebuildProgram indexes the table directly by id, so a row out of place would build another
// program's files.
static_assert(everyRowAtItsId(), "programTable: row i must be the program of ProgramId i");

GLuint handles[programCount] = {};  // by id
bool linked[programCount] = {};     // by id: the handle's program linked

int indexOf(ProgramId id) { return static_cast<int>(id); }

}  // namespace

void buildPrograms() {
  for (int row = 0; row < programCount; ++row) buildProgram(row);
}

void buildProgram(int row) {
  const ProgramRow& built = programTable[row];
  // A failed compilation returns before the handle is written, so only the flag is set then.
  linked[indexOf(built.id)] = ShaderProgram().build(built.vertexFile, built.fragmentFile, &handles[indexOf(built.id)]);
}

bool programLinked(ProgramId id) { return linked[indexOf(id)]; }

GLuint programHandle(ProgramId id) { return handles[indexOf(id)]; }

void setProgramHandle(ProgramId id, GLuint handle) {
  // The handle replaced is not deleted here, but a later successful rebuildProgram deletes the one
  // stored now.
  handles[indexOf(id)] = handle;
  linked[indexOf(id)] = handle != 0;
}

std::vector<ProgramId> programsUsing(const std::string& file) {
  std::vector<ProgramId> ids;
  for (const ProgramRow& row : programTable) {
    // Compares whole names by content: "screenquad.vert" gives the ten ids from ScreenQuad to
    // PostEnd, an unknown name an empty list.
    if (file == row.vertexFile || file == row.fragmentFile) ids.push_back(row.id);
  }
  return ids;
}

std::vector<std::string> programFiles() {
  std::vector<std::string> files;
  for (const ProgramRow& row : programTable) {
    for (const char* file : {row.vertexFile, row.fragmentFile}) {
      // Ten rows share "screenquad.vert", so the 22 names in the table come down to 13.
      if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
  }
  return files;
}

bool rebuildProgram(ProgramId id, std::string* log) {
  const ProgramRow& row = programTable[indexOf(id)];
  const GLuint program = buildProgramQuietly(row.vertexFile, row.fragmentFile, log);
  if (program == 0) return false;
  GLuint& handle = handles[indexOf(id)];
  // Deleted only once its replacement has linked; copies of the old handle go stale, so fetch it
  // anew with programHandle.
  if (handle != 0) glDeleteProgram(handle);
  handle = program;
  linked[indexOf(id)] = true;
  return true;
}
