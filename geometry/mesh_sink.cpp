/*
 * Keeps one Mesh from beginMesh to endMesh; draw copies the instance into it, so it must exist.
 */
#include "geometry/mesh_sink.h"

void MeshDrawSink::beginMesh(int segments) { mesh_.emplace(segments); }

void MeshDrawSink::draw(const MeshInstance& instance) {
  mesh_->model = instance.model;
  mesh_->ambient = instance.ambient;
  mesh_->diffuse = instance.diffuse;
  mesh_->specular = instance.specular;
  mesh_->draw(program_);
}

void MeshDrawSink::endMesh() { mesh_.reset(); }
