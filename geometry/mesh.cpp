#include "geometry/mesh.h"

#include <cstddef>
#include <cstdint>

namespace {

const void* byteOffset(std::uintptr_t offset) { return reinterpret_cast<const void*>(offset); }

}  // namespace

void Mesh::upload() {
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);

  glGenBuffers(1, &indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // Both buffers stay bound.
}

Mesh::~Mesh() {
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteBuffers(1, &indexBuffer);
}

void Mesh::draw(GLuint program) {
  const Mat4 normalMatrix = Mat4::transposed(Mat4::inverse(normalSource));

  // Locations are looked up by name at every draw; -1 (not in the program) is passed on.
  glUniformMatrix4fv(glGetUniformLocation(program, "modelMat"), 1, GL_TRUE, model.m);
  glUniformMatrix4fv(glGetUniformLocation(program, "normalMat"), 1, GL_TRUE, normalMatrix.m);
  glUniform4fv(glGetUniformLocation(program, "materialAmb"), 1, ambient.data());
  glUniform4fv(glGetUniformLocation(program, "materialDiff"), 1, diffuse.data());
  glUniform4fv(glGetUniformLocation(program, "materialSpec"), 1, specular.data());

  const GLint position = glGetAttribLocation(program, "vPosition");
  const GLint normal = glGetAttribLocation(program, "vNormal");
  glEnableVertexAttribArray(static_cast<GLuint>(position));
  glEnableVertexAttribArray(static_cast<GLuint>(normal));

  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

  constexpr GLsizei stride = sizeof(MeshVertex);
  glVertexAttribPointer(static_cast<GLuint>(position), 4, GL_FLOAT, GL_FALSE, stride,
                        byteOffset(offsetof(MeshVertex, position)));
  glVertexAttribPointer(static_cast<GLuint>(normal), 4, GL_FLOAT, GL_FALSE, stride,
                        byteOffset(offsetof(MeshVertex, normal)));

  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  resetTransform();
}

void Mesh::resetTransform() {
  model = Mat4::identity();
  normalSource = Mat4::identity();
}
