// Shader files: the bytes of a vertex and a fragment shader file -> the program build of the
// start-up (ShaderProgram::build: read each file, compile, link, print the report) on Mesa, in
// one offscreen GL context made once per process.
//
// Input: VERTEX "\n%%fragment%%\n" FRAGMENT; without the separator all of it is the vertex
// shader and the fragment shader file is empty.
#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz_target.h"
#include "gfx/shader_program.h"
#include "memory_file.h"
#include "support/gl_context.h"

namespace {

constexpr char separator[] = "\n%%fragment%%\n";

// The shader and program objects one input made, deleted after it so that every input starts
// from the same context: the build keeps its objects, as the program does for its whole run.
std::vector<GLuint> madeShaders;
std::vector<GLuint> madePrograms;
PFNGLCREATESHADERPROC createShader = nullptr;
PFNGLCREATEPROGRAMPROC createProgram = nullptr;

GLuint GLAPIENTRY recordShader(GLenum type) {
  const GLuint shader = createShader(type);
  madeShaders.push_back(shader);
  return shader;
}

GLuint GLAPIENTRY recordProgram() {
  const GLuint program = createProgram();
  madePrograms.push_back(program);
  return program;
}

void startContext() {
  ensureGlContext();
  createShader = __glewCreateShader;
  createProgram = __glewCreateProgram;
  __glewCreateShader = recordShader;
  __glewCreateProgram = recordProgram;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile vertexFile("input.vert");
  static MemoryFile fragmentFile("input.frag");
  static const bool started = (startContext(), true);
  (void)started;

  const std::uint8_t* end = data + size;
  const std::uint8_t* cut = std::search(data, end, separator, separator + sizeof separator - 1);
  vertexFile.replace(data, static_cast<std::size_t>(cut - data));
  const std::uint8_t* fragment = cut == end ? end : cut + sizeof separator - 1;
  fragmentFile.replace(fragment, static_cast<std::size_t>(end - fragment));

  GLuint program = 0;
  ShaderProgram builder;
  builder.build(vertexFile.path(), fragmentFile.path(), &program);
  FUZZ_CHECK(program == 0 || program == builder.id);
  if (program != 0) {
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    FUZZ_CHECK(linked == GL_TRUE || linked == GL_FALSE);
  }

  for (GLuint made : madePrograms) glDeleteProgram(made);
  for (GLuint made : madeShaders) glDeleteShader(made);
  madePrograms.clear();
  madeShaders.clear();
  while (glGetError() != GL_NO_ERROR) {
  }
  return 0;
}
