#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <vector>

#include "math/mat4.h"

struct MeshVertex {
  Vec4 position;  // offset 0
  Vec4 normal;    // offset 16
};
static_assert(sizeof(MeshVertex) == 32, "MeshVertex is 32 bytes");

// An indexed triangle list in CPU arrays and two GL buffer objects, drawn lit with the
// program's "modelMat", "normalMat" and material uniforms. The only shape is the closed
// cylinder of the constructor. The buffer objects are released with the mesh, so meshes
// built per scene call do not pile up on the GPU.
// "normalMat" is the same for every draw: the inverse transpose of the identity as
// Mat4::inverse forms it, i.e. the identity with -0 where row + column is odd (cofactor signs).
class Mesh {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // its length is the index count of every draw
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  Mat4 model = Mat4::identity();  // "modelMat"
  Vec4 ambient{1, 1, 1, 1};       // "materialAmb"
  Vec4 diffuse{1, 1, 1, 1};       // "materialDiff"
  Vec4 specular{1, 1, 1, 1};      // "materialSpec"

  // Cylinder of radius 1 about the Y axis, y in [-1, 1], with `segments` ring vertices
  // (the last repeats the first, so segments - 1 sides). Uploads both buffers.
  // Throws std::invalid_argument for segments < 1.
  explicit Mesh(int segments);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Uploads the uniforms to the current program (locations looked up in `program`),
  // draws, then resetTransform(). Colours persist across draws; the model matrix does not.
  void draw(GLuint program);
  void resetTransform();

 private:
  // Creates both buffer objects from the CPU arrays (GL_STATIC_DRAW); both stay bound.
  void upload();
};
