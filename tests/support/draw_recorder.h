#pragma once
// Records what the program hands GL while a DrawRecorder lives: every uniform upload, named by
// the glGetUniformLocation lookup just before it, and every draw call with a snapshot of the
// uniform values of the program current at the draw.
//
// Uniforms are observed by swapping GLEW's function pointers, so ensureGlContext() must have run
// first. Draws are observed through the linker: a test that records draws links with
//   target_link_options(${test_name} PRIVATE -Wl,--wrap=glDrawElements -Wl,--wrap=glDrawArrays)
// in its tests/NAME_test.cmake (either option alone is fine; unwrapped calls are not recorded).
// Every call is forwarded to GL unchanged. At most one recorder may be alive at a time.
#include <GL/glew.h>

#include <map>
#include <string>
#include <vector>

#include "math/mat4.h"

struct UniformUpload {
  GLuint program = 0;          // current program at the upload
  std::string name;            // of the last glGetUniformLocation; "" if none came first
  GLint location = -1;
  GLboolean transpose = GL_FALSE;  // matrices only
  std::vector<float> values;   // ints (glUniform1i) are stored as floats
};

using UniformValues = std::map<std::string, std::vector<float>>;

struct RecordedDraw {
  bool indexed = false;  // glDrawElements (true) or glDrawArrays
  GLenum mode = 0;
  GLsizei count = 0;     // index count, or vertex count for glDrawArrays
  GLuint program = 0;    // current program at the draw
  UniformValues uniforms;  // last values uploaded to `program` under each name so far

  // The named uniform as uploaded; a missing name or a wrong size fails the test and gives 0s.
  Mat4 matrix(const std::string& name) const;
  Vec4 vec4(const std::string& name) const;
};

class DrawRecorder {
 public:
  DrawRecorder();
  ~DrawRecorder();
  DrawRecorder(const DrawRecorder&) = delete;
  DrawRecorder& operator=(const DrawRecorder&) = delete;

  std::vector<UniformUpload> uploads;
  std::vector<RecordedDraw> draws;

  // Called by the hooks.
  void lookedUp(const GLchar* name);
  void uploaded(GLint location, GLboolean transpose, const float* values, int count);
  void drew(bool indexed, GLenum mode, GLsizei count);

 private:
  std::string lastLookup_;
  std::map<GLuint, UniformValues> state_;  // by program
  PFNGLGETUNIFORMLOCATIONPROC savedGetUniformLocation_;
  PFNGLUNIFORMMATRIX4FVPROC savedUniformMatrix4fv_;
  PFNGLUNIFORM4FVPROC savedUniform4fv_;
  PFNGLUNIFORM1FPROC savedUniform1f_;
  PFNGLUNIFORM2FPROC savedUniform2f_;
  PFNGLUNIFORM1IPROC savedUniform1i_;
};

// A small lit program with the scene-facing names: attributes "vPosition", "vNormal"; uniforms
// "modelMat", "normalMat", "viewMat", "projMat", "materialAmb", "materialDiff", "materialSpec",
// all active. Built once per process (needs the GL context).
GLuint recorderTestProgram();

// Makes recorderTestProgram() current as phongProgram, runs draw(t) and returns its draws.
std::vector<RecordedDraw> recordSceneDraws(void (*draw)(double), double t);
