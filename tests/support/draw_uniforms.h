#pragma once
// A view of a GlRecording for tests that check what each draw was given: per glDrawElements,
// its arguments, the uniform uploads since the previous draw in order, and the values current
// for the draw's program by uniform name. An upload is named by the last recorded
// glGetUniformLocation that returned its location (the program looks every location up right
// before its use); the current program is followed through glUseProgram (0 until the first).
#include <GL/glew.h>

#include <map>
#include <string>
#include <vector>

#include "support/gl_recording.h"

struct UniformUpload {
  std::string name;  // "" when no lookup returned the location
  GLint location = -1;
  bool transpose = false;     // glUniformMatrix4fv only
  std::vector<float> values;  // glUniform1i: the integer as a float
};

struct DrawUniforms {
  GLenum mode = 0;
  GLsizei count = 0;
  std::vector<UniformUpload> uploads;                 // since the previous draw
  std::map<std::string, std::vector<float>> current;  // last upload under each name
};

std::vector<DrawUniforms> drawUniforms(const GlRecording& recording);
