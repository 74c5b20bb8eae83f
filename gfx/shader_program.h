#pragma once
#include <GL/glew.h>

#include <string>

// Reads a GLSL source file and compiles it. *outShader receives the new shader object first,
// so it is written even when the call fails. Returns 0 on success, -1 on any failure. A file
// that cannot be opened or does not compile is printed (the compiler's log after the line) and
// its line told to a page (web/page.h); so is a failed link.
int compileShaderFile(const char* path, GLenum type, GLuint* outShader);

// Builder of programs; `id` is the program object made by the last link().
struct ShaderProgram {
  GLuint id = 0;

  // 0 when linked; -1 otherwise. *outProgram (may be null) receives id after any completed
  // link attempt, also a failed one; it is left untouched when attaching fails. A completed
  // link attempt prints the build report (validation line, log, five counts) on standard error.
  int link(GLuint vertexShader, GLuint fragmentShader, GLuint* outProgram);
  // Compile vertex, then (only if that worked) fragment, then (only if both worked) link. True
  // when the program linked.
  bool build(const char* vertexPath, const char* fragmentPath, GLuint* outProgram);
};

// A program built from the two files without a word on any stream (a rebuild while the demo
// runs): its handle, or 0 with `log` naming the file at fault and the compiler's or linker's
// log. A failure leaves no GL object behind.
GLuint buildProgramQuietly(const char* vertexPath, const char* fragmentPath, std::string* log);
