/*
 * Holds the sources of two small shader pairs and turns a pair into a linked program.
 * buildTestProgram writes both sources to scratch files, has ShaderProgram build from those paths,
 * and then asks GL itself whether the link succeeded.
 */
#include "support/test_programs.h"

#include <string>

#include "gfx/shader_program.h"
#include "support/scratch_files.h"

const char* const copyVertexSource =
    "#version 330 core\n"
    "in vec4 vPosition;\n"
    "in vec4 vNormal;\n"
    "in vec2 vUv;\n"
    "uniform float normalWeight;  // never set: 0, but keeps vNormal active\n"
    "out vec2 uv;\n"
    "void main() {\n"
    "  uv = vUv;\n"
    "  gl_Position = vPosition + normalWeight * vNormal;\n"
    "}\n";

const char* const copyFragmentSource =
    "#version 330 core\n"
    "uniform sampler2D renderedTexture;\n"
    "in vec2 uv;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texture(renderedTexture, uv); }\n";

// modelMat alone takes the vertex to clip space. The w of 0 keeps a translation in normalMat out
// of the normal.
const char* const meshVertexSource =
    "#version 330 core\n"
    "uniform mat4 modelMat;\n"
    "uniform mat4 normalMat;\n"
    "in vec4 vPosition;\n"
    "in vec4 vNormal;\n"
    "out vec4 normal;\n"
    "void main() {\n"
    "  normal = normalMat * vec4(vNormal.xyz, 0.0);\n"
    "  gl_Position = modelMat * vPosition;\n"
    "}\n";

// Diffuse follows the normal's z and specular its y: a normal of (0, 0, 1) gives ambient plus
// diffuse, (0, 1, 0) ambient plus specular.
const char* const meshFragmentSource =
    "#version 330 core\n"
    "uniform vec4 materialAmb;\n"
    "uniform vec4 materialDiff;\n"
    "uniform vec4 materialSpec;\n"
    "in vec4 normal;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  fragColor = materialAmb + materialDiff * max(normal.z, 0.0) + materialSpec * max(normal.y, 0.0);\n"
    "}\n";

GLuint buildTestProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  while (glGetError() != GL_NO_ERROR) {
  }
  const std::string vertex = writeScratchFile(std::string(name) + ".vert", vertexSource);
  const std::string fragment = writeScratchFile(std::string(name) + ".frag", fragmentSource);
  ShaderProgram builder;
  GLuint program = 0;
  builder.build(vertex.c_str(), fragment.c_str(), &program);
  GLint linked = GL_FALSE;
  // A program of 0 is not queried, since GL would raise an error for it; linked then stays
  // GL_FALSE and the caller gets 0.
  if (program != 0) glGetProgramiv(program, GL_LINK_STATUS, &linked);
  return linked == GL_TRUE ? program : 0;
}
