// The location stand-ins: a uniform or attribute location is asked of the
// browser once per program and name, -1 included, and kept until the program is linked again or
// deleted (a program's locations are fixed by its link). A link or a deletion also tells the
// uniform stand-ins, and a program is precompiled after each successful link.
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "web/webgl_web.h"

extern "C" {
GLint emscripten_glGetUniformLocation(GLuint, const GLchar*);
GLint emscripten_glGetAttribLocation(GLuint, const GLchar*);
void emscripten_glLinkProgram(GLuint);
void emscripten_glDeleteProgram(GLuint);
void emscripten_glGetProgramiv(GLuint, GLenum, GLint*);
}

namespace {

struct Location {
  std::string name;
  GLint location;  // -1: not an active name of the program
};

struct ProgramLocations {
  std::vector<Location> uniforms;
  std::vector<Location> attributes;
};

struct LocationCache {
  unsigned generation = 0;
  std::unordered_map<GLuint, ProgramLocations> programs;
};

LocationCache cache;

std::unordered_map<GLuint, ProgramLocations>& programs() { return platform::webgl::forContext(cache).programs; }

GLint lookUp(std::vector<Location>& known, GLuint program, const GLchar* name, GLint (*ask)(GLuint, const GLchar*)) {
  for (const Location& location : known) {
    if (std::strcmp(location.name.c_str(), name) == 0) return location.location;
  }
  const GLint location = ask(program, name);
  known.push_back(Location{name, location});
  return location;
}

}  // namespace

extern "C" {

GLint glGetUniformLocation(GLuint program, const GLchar* name) {
  return lookUp(programs()[program].uniforms, program, name, emscripten_glGetUniformLocation);
}

GLint glGetAttribLocation(GLuint program, const GLchar* name) {
  return lookUp(programs()[program].attributes, program, name, emscripten_glGetAttribLocation);
}

void glLinkProgram(GLuint program) {
  programs().erase(program);
  emscripten_glLinkProgram(program);
  GLint linked = GL_FALSE;
  emscripten_glGetProgramiv(program, GL_LINK_STATUS, &linked);
  platform::webgl::programLinked(program, linked == GL_TRUE);
  if (linked == GL_TRUE) platform::webgl::precompile(program);
}

void glDeleteProgram(GLuint program) {
  programs().erase(program);
  platform::webgl::programDeleted(program);
  emscripten_glDeleteProgram(program);
}

}  // extern "C"
