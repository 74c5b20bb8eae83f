#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "geometry/mesh.h"
#include "gfx/screen_quad.h"
#include "os/memory.h"
#include "support/gl_context.h"
#include "support/test_programs.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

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
  const GLuint program = buildTestProgram("mesh", meshVertexSource, meshFragmentSource);
  ASSERT_NE(program, 0u);
  glUseProgram(program);
  // The buffers are under test, not the rasterizer: with the triangles rasterized, llvmpipe's
  // binning memory grows with the load on the machine and hides what is measured.
  glEnable(GL_RASTERIZER_DISCARD);

  const BufferNames first = sceneCall(program);
  EXPECT_FALSE(glIsBuffer(first.vertex)) << "vertex buffer released with the mesh";
  EXPECT_FALSE(glIsBuffer(first.index)) << "index buffer released with the mesh";

  std::vector<BufferNames> ended;
  ended.reserve(10000);
  ended.push_back(first);
  for (int i = 0; i < 999; ++i) ended.push_back(sceneCall(program));  // the driver's pools settle
  glFinish();
  const std::int64_t before = platform::residentBytes();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 4500; ++i) ended.push_back(sceneCall(program));
  glFinish();
  const std::int64_t middle = platform::residentBytes();
  for (int i = 0; i < 4500; ++i) ended.push_back(sceneCall(program));
  glFinish();
  const std::int64_t after = platform::residentBytes();
  glDisable(GL_RASTERIZER_DISCARD);

  // No buffer of an ended call is left: the live count stays that of one mesh.
  const auto live = std::count_if(ended.begin(), ended.end(), [](const BufferNames& names) {
    return glIsBuffer(names.vertex) || glIsBuffer(names.index);
  });
  EXPECT_EQ(live, 0);
  // Kept buffers grow llvmpipe's resident memory by about 3.6 KB a call, 16 MB in each half;
  // released ones leave it flat, give or take the driver's pools settling, which they may do
  // once, late, in either half (29 MB once in 24 runs beside another one): a leak grows in both
  // halves, so the smaller growth is the measure. Under
  // AddressSanitizer the driver's freed blocks sit in the sanitizer's quarantine and per-thread
  // caches, so resident memory follows the sanitizer (32 MB once, on a loaded machine) rather
  // than the buffers; there the liveness count above is the check, and the plain build keeps this.
  if (!addressSanitizer) {
    EXPECT_LT(std::min(middle - before, after - middle), std::int64_t{8} << 20)
        << "resident memory grew from " << before << " to " << middle << " to " << after;
  }
}

// A released mesh leaves its attribute arrays enabled with their buffer gone. A later pass
// whose program does not read those locations (here location 1, the mesh's "vNormal") must
// still draw, as the frame's copy and caption passes do after every scene.
TEST(MeshLifetimeTest, PassesDrawAfterAMeshIsReleased) {
  ensureGlContext(16, 16);
  const GLuint meshProgram = buildTestProgram(
      "mesh-layout",
      "#version 330 core\n"
      "layout(location = 0) in vec4 vPosition;\n"
      "layout(location = 1) in vec4 vNormal;\n"
      "uniform mat4 modelMat;\n"
      "out vec4 normal;\n"
      "void main() { normal = vNormal; gl_Position = modelMat * vPosition; }\n",
      "#version 330 core\n"
      "in vec4 normal;\n"
      "out vec4 fragColor;\n"
      "void main() { fragColor = vec4(normal.y, 0.0, 0.0, 1.0); }\n");
  const GLuint passProgram = buildTestProgram(
      "pass-layout",
      "#version 330 core\n"
      "layout(location = 0) in vec4 vPosition;\n"
      "layout(location = 2) in vec2 vUv;\n"
      "out vec2 uv;\n"
      "void main() { uv = vUv; gl_Position = vPosition; }\n",
      "#version 330 core\n"
      "in vec2 uv;\n"
      "out vec4 fragColor;\n"
      "void main() { fragColor = vec4(0.0, uv.x, 1.0, 1.0); }\n");
  ASSERT_NE(meshProgram, 0u);
  ASSERT_NE(passProgram, 0u);
  ScreenQuad quad;

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, 16, 16);
  glDisable(GL_DEPTH_TEST);
  for (int frame = 0; frame < 3; ++frame) {
    glUseProgram(meshProgram);
    sceneCall(meshProgram);
    glUseProgram(passProgram);
    quad.draw(passProgram);
  }
  glFinish();
  GLint enabled = GL_FALSE;
  GLint buffer = -1;
  glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
  glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
  EXPECT_EQ(enabled, GL_TRUE) << "the situation under test: location 1 still enabled";
  EXPECT_EQ(buffer, 0) << "and its buffer released";
  unsigned char pixel[4] = {};
  glReadPixels(15, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_GT(pixel[1], 200);  // uv.x near 1 at the right edge
  EXPECT_EQ(pixel[2], 255);
}

}  // namespace
