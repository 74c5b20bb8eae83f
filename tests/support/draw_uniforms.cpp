/*
 * Walks the recorded commands once and keeps running state: lookups and program switches update
 * it, and uniform commands go both to a pending list and to the current program's table of values.
 * Each glDrawElements turns that state into one result. Uploads after the last draw appear in no
 * result.
 */
#include "support/draw_uniforms.h"

#include <cstring>
#include <utility>

std::vector<DrawUniforms> drawUniforms(const GlRecording& recording) {
  std::map<GLint, std::string> names;  // location -> name of its last lookup
  std::map<GLuint, std::map<std::string, std::vector<float>>> current;  // by program
  GLuint program = 0;
  std::vector<UniformUpload> pending;
  std::vector<DrawUniforms> draws;

  const auto data = [&recording](const GlCommand& c) {
    return recording.payload.data() + c.offset;
  };
  // The name is fixed at upload time, so a later lookup that returns the same location, perhaps
  // for another program, does not rename earlier uploads.
  const auto upload = [&](const GlCommand& c, bool transpose, std::vector<float> values) {
    const GLint location = static_cast<GLint>(c.i[0]);
    const auto name = names.find(location);
    UniformUpload u{name != names.end() ? name->second : "", location, transpose, std::move(values)};
    current[program][u.name] = u.values;
    pending.push_back(std::move(u));
  };
  for (const GlCommand& c : recording.commands) {
    switch (c.op) {
      case GlOp::GetUniformLocation:
        names[static_cast<GLint>(c.i[1])] =
            std::string(reinterpret_cast<const char*>(data(c)), c.bytes);
        break;
      case GlOp::UseProgram: program = static_cast<GLuint>(c.i[0]); break;
      case GlOp::UniformMatrix4fv:
      case GlOp::Uniform4fv: {
        // A single matrix has 64 payload bytes and so gives 16 floats.
        std::vector<float> values(c.bytes / sizeof(float));
        std::memcpy(values.data(), data(c), c.bytes);
        upload(c, c.op == GlOp::UniformMatrix4fv && c.i[2] != 0, std::move(values));
        break;
      }
      case GlOp::Uniform1f: upload(c, false, {c.f[0]}); break;
      case GlOp::Uniform2f: upload(c, false, {c.f[0], c.f[1]}); break;
      case GlOp::Uniform1i: upload(c, false, {static_cast<float>(c.i[1])}); break;
      case GlOp::DrawElements:
        // The pending uploads belong to this draw alone and are moved out; the table is copied
        // because later draws of the program build on it.
        draws.push_back({static_cast<GLenum>(c.i[0]), static_cast<GLsizei>(c.i[1]),
                         std::move(pending), current[program]});
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        pending.clear();
        break;
      default: break;
    }
  }
  return draws;
}
