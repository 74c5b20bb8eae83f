#include "geometry/mesh.h"

#include <cstddef>
#include <cstdint>

#include "gfx/vertex_buffers.h"

void Mesh::upload() {
  // Both buffers stay bound.
  vertexBuffer = createStaticBuffer(GL_ARRAY_BUFFER,
                                    static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                                    vertices.data());
  indexBuffer = createStaticBuffer(GL_ELEMENT_ARRAY_BUFFER,
                                   static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                                   indices.data());
}

Mesh::~Mesh() {
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteBuffers(1, &indexBuffer);
}

namespace {

// Formed as the inverse transpose of the identity, not written out: its -0 entries are part of
// the uniform values sent.
const Mat4& normalMatrix() {
  static const Mat4 matrix = Mat4::transposed(Mat4::inverse(Mat4::identity()));
  return matrix;
}

}  // namespace

void Mesh::draw(GLuint program) {
  // Locations are looked up by name at every draw; -1 (not in the program) is passed on.
  glUniformMatrix4fv(glGetUniformLocation(program, "modelMat"), 1, GL_TRUE, model.m);
  glUniformMatrix4fv(glGetUniformLocation(program, "normalMat"), 1, GL_TRUE, normalMatrix().m);
  glUniform4fv(glGetUniformLocation(program, "materialAmb"), 1, ambient.data());
  glUniform4fv(glGetUniformLocation(program, "materialDiff"), 1, diffuse.data());
  glUniform4fv(glGetUniformLocation(program, "materialSpec"), 1, specular.data());

  bindVertexAttributes(program,
                       {{"vPosition", 4, offsetof(MeshVertex, position)},
                        {"vNormal", 4, offsetof(MeshVertex, normal)}},
                       GL_FALSE, sizeof(MeshVertex), vertexBuffer, indexBuffer);

  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  resetTransform();
}

void Mesh::resetTransform() { model = Mat4::identity(); }
