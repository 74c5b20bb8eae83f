#pragma once
// Draws a scene's instances with GL: beginMesh builds and uploads Mesh(segments), each instance
// is one Mesh::draw with `program`, endMesh releases the buffers. The GL calls are those of a
// scene drawing its own Mesh.
#include <GL/glew.h>

#include <optional>

#include "geometry/instance_sink.h"
#include "geometry/mesh.h"

class MeshDrawSink final : public InstanceSink {
 public:
  explicit MeshDrawSink(GLuint program) : program_(program) {}

  void beginMesh(int segments) override;
  void draw(const MeshInstance& instance) override;
  void endMesh() override;

 private:
  GLuint program_;
  std::optional<Mesh> mesh_;
};
