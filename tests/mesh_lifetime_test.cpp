#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "geometry/mesh.h"
#include "support/draw_recorder.h"
#include "support/gl_context.h"

namespace {

// Resident set size of this process in bytes, from /proc/self/statm.
long residentBytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

struct BufferNames {
  GLuint vertex;
  GLuint index;
};

// One scene call: a cylinder built, drawn a few times and ended with the call.
BufferNames sceneCall(GLuint program) {
  Mesh mesh(16);
  mesh.diffuse = Vec4{0.2f, 0.4f, 0.6f, 1.0f};
  for (float x : {-0.5f, 0.0f, 0.5f}) {
    mesh.model = Mat4::translation(x, 0, 0).product(Mat4::scaling(0.2f, 0.2f, 0.2f));
    mesh.draw(program);
  }
  return BufferNames{mesh.vertexBuffer, mesh.indexBuffer};
}

TEST(MeshLifetimeTest, TenThousandSceneCallsKeepBuffersAndMemoryFlat) {
  ensureGlContext(16, 16);
  const GLuint program = recorderTestProgram();
  glUseProgram(program);

  const BufferNames first = sceneCall(program);
  EXPECT_FALSE(glIsBuffer(first.vertex)) << "vertex buffer released with the mesh";
  EXPECT_FALSE(glIsBuffer(first.index)) << "index buffer released with the mesh";

  std::vector<BufferNames> ended;
  ended.reserve(10000);
  ended.push_back(first);
  for (int i = 0; i < 999; ++i) ended.push_back(sceneCall(program));  // the driver's pools settle
  glFinish();
  const long before = residentBytes();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 9000; ++i) ended.push_back(sceneCall(program));
  glFinish();
  const long after = residentBytes();

  // No buffer of an ended call is left: the live count stays that of one mesh.
  const auto live = std::count_if(ended.begin(), ended.end(), [](const BufferNames& names) {
    return glIsBuffer(names.vertex) || glIsBuffer(names.index);
  });
  EXPECT_EQ(live, 0);
  // Kept buffers grow llvmpipe's resident memory by about 3.6 KB a call (over 30 MB here);
  // released ones leave it flat, give or take the driver's pools still settling.
  EXPECT_LT(after - before, 16L << 20)
      << "resident memory grew from " << before << " to " << after;
}

}  // namespace
