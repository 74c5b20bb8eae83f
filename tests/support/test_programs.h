#pragma once
// Small GLSL 3.30 programs that GPU tests build for themselves with ShaderProgram::build,
// through files in the scratch folder.
#include <GL/glew.h>

// Full-screen pass that samples "renderedTexture" at the interpolated "vUv": drawn at the
// source's size through the screen quad it reproduces the source. All three attributes of
// the quad are active.
extern const char* const copyVertexSource;
extern const char* const copyFragmentSource;

// Lit-mesh stand-in with the uniforms of Mesh::draw ("modelMat", "normalMat", "materialAmb",
// "materialDiff", "materialSpec") and the attributes "vPosition" and "vNormal", all active.
extern const char* const meshVertexSource;
extern const char* const meshFragmentSource;

// Builds and links a program from the two sources (files named after `name`); the build
// report goes to standard error. 0 when the build failed. GL errors left pending by earlier
// calls are cleared first, since attaching takes any pending error for its own.
GLuint buildTestProgram(const char* name, const char* vertexSource, const char* fragmentSource);
