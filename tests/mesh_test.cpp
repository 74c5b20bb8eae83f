/*
 * Checks a cylinder mesh from its vertex and index arrays, through the GL buffers filled from
 * them, to the uniforms and attribute state a draw leaves behind. The fixture makes a context
 * current and a program active first, because building a mesh already creates buffers. Expected
 * floats are compared exactly, with no tolerance, so a change in rounding fails a test just as a
 * wrong formula does. The draw test records the GL calls and regroups them into one entry per
 * draw, while the attribute test queries the state left in the context.
 */
#include "geometry/mesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/draw_uniforms.h"
#include "support/gl_context.h"
#include "support/gl_recording.h"
#include "support/test_programs.h"

namespace {

// A fatal failure in SetUp keeps the test body from running, so no test here draws with program 0.
class MeshTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlContext();
    program = buildTestProgram("mesh", meshVertexSource, meshFragmentSource);
    ASSERT_NE(program, 0u);
    glUseProgram(program);
  }
  GLuint program = 0;
};

// Flattening to a list gives one equality check for matrices and vectors. The 16 values keep the
// order in which the matrix stores them.
std::vector<float> floats(const Mat4& m) { return std::vector<float>(m.m, m.m + 16); }
std::vector<float> floats(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// Bit patterns, so that -0 and +0 differ.
std::vector<std::uint32_t> bits(const std::vector<float>& values) {
  std::vector<std::uint32_t> out(values.size());
  // Copied with memcpy because reading a float through an integer pointer is undefined. -0 becomes
  // 0x80000000 and +0 becomes 0, which a float comparison would call equal.
  std::memcpy(out.data(), values.data(), values.size() * sizeof(float));
  return out;
}

// Leaves the buffer bound to the target, so a check of what the constructor bound has to come
// before this call. The size stays -1 if the query fails, which matches no expected size.
GLint bufferSize(GLenum target, GLuint buffer) {
  GLint size = -1;
  glBindBuffer(target, buffer);
  glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
  return size;
}

TEST_F(MeshTest, CylinderCountsAndUploadedBuffers) {
  struct Case {
    int segments;
    std::size_t vertices;
    std::size_t indices;
    GLint vertexBytes;
    GLint indexBytes;
  };
  // For n segments there are 2n + 2 vertices of 32 bytes and 12 (n - 1) indices of 4 bytes. With n
  // = 8 that is 18 vertices in 576 bytes and 84 indices in 336 bytes.
  const Case cases[] = {{4, 10, 36, 320, 144}, {8, 18, 84, 576, 336}, {16, 34, 180, 1088, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segments);
    Mesh mesh(c.segments);
    // Fatal on a mismatch, since the memcmp below reads this many vertices from the mesh's own
    // array.
    ASSERT_EQ(mesh.vertices.size(), c.vertices);
    ASSERT_EQ(mesh.indices.size(), c.indices);
    // Both buffers stay bound after construction.
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(mesh.vertexBuffer));
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(mesh.indexBuffer));

    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, mesh.vertexBuffer), c.vertexBytes);
    EXPECT_EQ(bufferSize(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer), c.indexBytes);
    std::vector<MeshVertex> vertices(c.vertices);
    std::vector<std::uint32_t> indices(c.indices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    // Reads back what GL holds, so the check covers the uploaded bytes and not just the sizes.
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, c.vertexBytes, vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, c.indexBytes, indices.data());
    EXPECT_EQ(std::memcmp(vertices.data(), mesh.vertices.data(), static_cast<std::size_t>(c.vertexBytes)), 0);
    EXPECT_EQ(indices, mesh.indices);

    // Defaults: identity model matrix, white material.
    EXPECT_EQ(floats(mesh.model), floats(Mat4::identity()));
    for (const Vec4* colour : {&mesh.ambient, &mesh.diffuse, &mesh.specular}) {
      EXPECT_EQ(floats(*colour), (std::vector<float>{1, 1, 1, 1}));
    }
  }
}

TEST_F(MeshTest, RingVerticesAndNormals) {
  // Ring vertex 1 and the seam vertex n - 1: float step, double angle, rounded once. The seam's
  // sine differs from a single-precision angle's (0x1.777a5cp-23 for n = 4).
  struct Case {
    int segments;
    int ring;
    float c;
    float s;
  };
  // The step is 360 / (n - 1) degrees, so the last ring vertex lands on the first again. With n =
  // 4 vertex 1 is at 120 degrees, about (-0.5, 0.866), and vertex 3 at 360, where rounding leaves
  // a sine of about 1.9e-7 in place of 0.
  const Case cases[] = {
      {4, 1, -0x1.000002p-1f, 0x1.bb67aep-1f},
      {4, 3, 1.0f, 0x1.921fb6p-23f},
      {8, 1, 0x1.3f3a0ep-1f, 0x1.904c38p-1f},
      {8, 7, 1.0f, 0x1.2d97c8p-22f},
      {16, 1, 0x1.d3bc3ap-1f, 0x1.a07f94p-2f},
      {16, 15, 1.0f, 0x1.5fdbbep-22f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.segments << " segments, ring vertex " << c.ring);
    Mesh mesh(c.segments);
    const std::size_t n = static_cast<std::size_t>(c.segments);
    // The top ring takes vertices 0 to n - 1, the bottom ring n to 2n - 1, and the two cap centres
    // are 2n and 2n + 1.
    const MeshVertex& top = mesh.vertices[static_cast<std::size_t>(c.ring)];
    const MeshVertex& bottom = mesh.vertices[n + static_cast<std::size_t>(c.ring)];
    EXPECT_EQ(floats(top.position), (std::vector<float>{c.c, 1.0f, c.s, 1.0f}));
    EXPECT_EQ(floats(top.normal), (std::vector<float>{c.c, 1.0f, c.s, 1.0f}));
    EXPECT_EQ(floats(bottom.position), (std::vector<float>{c.c, -1.0f, c.s, 1.0f}));
    EXPECT_EQ(floats(bottom.normal), (std::vector<float>{c.c, 1.0f, c.s, 1.0f})) << "y is +1";
    EXPECT_EQ(floats(mesh.vertices[0].position), (std::vector<float>{1, 1, 0, 1}));
    EXPECT_EQ(floats(mesh.vertices[2 * n].position), (std::vector<float>{0, 1, 0, 1}));
    EXPECT_EQ(floats(mesh.vertices[2 * n].normal), (std::vector<float>{0, 1, 0, 1}));
    EXPECT_EQ(floats(mesh.vertices[2 * n + 1].position), (std::vector<float>{0, -1, 0, 1}));
    EXPECT_EQ(floats(mesh.vertices[2 * n + 1].normal), (std::vector<float>{0, -1, 0, 1}));
  }
}

TEST_F(MeshTest, IndicesListSidesThenCaps) {
  // Side i is (i+1, n+i, i) and (n+i+1, n+i, i+1); its caps are (i+1, i, 2n) and (n+i+1, n+i,
  // 2n+1). For n = 4 and i = 0 this gives 1 4 0, 5 4 1 and 1 0 8, 5 4 9.
  Mesh prism(4);
  EXPECT_EQ(prism.indices, (std::vector<std::uint32_t>{
                               1, 4, 0, 5, 4, 1,  2, 5, 1, 6, 5, 2,  3, 6, 2, 7, 6, 3,  // sides
                               1, 0, 8, 5, 4, 9,  2, 1, 8, 6, 5, 9,  3, 2, 8, 7, 6, 9,  // caps
                           }));
  // The last side and the last cap pair of 16 segments.
  Mesh cylinder(16);
  // 16 segments have 15 sides of six indices, so the last one, i = 14, starts at 14 * 6 = 84 and
  // the caps start at 90.
  const std::vector<std::uint32_t> lastSide(cylinder.indices.begin() + 84, cylinder.indices.begin() + 90);
  const std::vector<std::uint32_t> lastCaps(cylinder.indices.end() - 6, cylinder.indices.end());
  EXPECT_EQ(lastSide, (std::vector<std::uint32_t>{15, 30, 14, 31, 30, 15}));
  EXPECT_EQ(lastCaps, (std::vector<std::uint32_t>{15, 14, 32, 31, 30, 33}));
}

TEST_F(MeshTest, FewerThanOneRingVertexIsRefused) {
  for (int segments : {0, -5}) {
    try {
      Mesh mesh(segments);
      // Reached only when the constructor did not throw. An exception of another type is not
      // caught here and fails the test too.
      ADD_FAILURE() << segments << " segments accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find("got " + std::to_string(segments)), std::string::npos)
          << error.what();
    }
  }
  Mesh single(1);  // step infinite: no indices, nothing to draw
  EXPECT_EQ(single.vertices.size(), 4u);
  EXPECT_TRUE(single.indices.empty());
}

TEST_F(MeshTest, DrawUploadsTheTransformsAndMaterialThenResetsTheModel) {
  Mesh mesh(8);
  const Mat4 model = Mat4::translation(1, 2, 3).product(Mat4::scaling(2, 2, 2));
  mesh.model = model;
  mesh.ambient = Vec4{0.1f, 0.2f, 0.3f, 0.4f};
  mesh.diffuse = Vec4{0.5f, 0.6f, 0.7f, 0.8f};
  mesh.specular = Vec4{0.9f, 1.0f, 0.25f, 0.5f};

  GlRecording recording;
  // Started after the mesh is built, so the recording holds the two draws and not the buffer
  // uploads.
  recording.start();
  mesh.draw(program);
  // The second draw shows what the first left behind: the model is back to the identity, the
  // material is kept.
  mesh.draw(program);  // nothing set in between
  recording.stop();

  // Whatever the model: the identity, with -0 where row + column is odd (the cofactor signs of
  // the inverse it is formed as).
  const std::vector<float> normalMatrix = {1, -0.0f, 0, -0.0f, -0.0f, 1, -0.0f, 0,
                                           0, -0.0f, 1, -0.0f, -0.0f, 0, -0.0f, 1};
  const std::vector<float> identity = floats(Mat4::identity());
  struct Expected {
    const char* name;
    std::vector<float> values;
  };
  // Listed in upload order, because the loop below matches by index. Moving a uniform upload
  // inside the draw fails this test even if the values stay right.
  const std::vector<Expected> expected[2] = {
      {
          {"modelMat", floats(model)},
          {"normalMat", normalMatrix},
          {"materialAmb", {0.1f, 0.2f, 0.3f, 0.4f}},
          {"materialDiff", {0.5f, 0.6f, 0.7f, 0.8f}},
          {"materialSpec", {0.9f, 1.0f, 0.25f, 0.5f}},
      },
      {
          {"modelMat", identity},
          {"normalMat", normalMatrix},
          {"materialAmb", {0.1f, 0.2f, 0.3f, 0.4f}},
          {"materialDiff", {0.5f, 0.6f, 0.7f, 0.8f}},
          {"materialSpec", {0.9f, 1.0f, 0.25f, 0.5f}},
      },
  };
  const std::vector<DrawUniforms> draws = drawUniforms(recording);
  // The count must be exact before the loop, which indexes the two-element array by draw.
  ASSERT_EQ(draws.size(), 2u);
  for (std::size_t d = 0; d < draws.size(); ++d) {
    EXPECT_EQ(draws[d].mode, static_cast<GLenum>(GL_TRIANGLES));
    // 8 segments give 12 * 7 = 84 indices.
    EXPECT_EQ(draws[d].count, 84);
    ASSERT_EQ(draws[d].uploads.size(), expected[d].size());
    for (std::size_t i = 0; i < expected[d].size(); ++i) {
      const UniformUpload& upload = draws[d].uploads[i];
      SCOPED_TRACE(testing::Message() << "draw " << d << " upload " << i << " " << expected[d][i].name);
      EXPECT_EQ(upload.name, expected[d][i].name);
      EXPECT_EQ(bits(upload.values), bits(expected[d][i].values));
      // GL silently ignores an upload to location -1, so a misspelled uniform name would otherwise
      // go unnoticed.
      EXPECT_NE(upload.location, -1);
      // Only the two matrices have 16 values. They are stored row by row and need the transpose
      // flag, while the four-value materials go up without it.
      EXPECT_EQ(upload.transpose, upload.values.size() == 16);
    }
  }
  EXPECT_EQ(floats(mesh.model), identity);
  EXPECT_EQ(floats(mesh.diffuse), (std::vector<float>{0.5f, 0.6f, 0.7f, 0.8f}));
}

TEST_F(MeshTest, DrawPointsBothAttributesAtTheMeshBuffers) {
  Mesh mesh(4);
  mesh.draw(program);
  GLint elementBuffer = 0;
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
  EXPECT_EQ(elementBuffer, static_cast<GLint>(mesh.indexBuffer));
  struct Attribute {
    const char* name;
    std::uintptr_t offset;
  };
  // A vertex is two groups of four floats, so the normal starts 16 bytes in and the stride is 32.
  for (const Attribute& a : {Attribute{"vPosition", 0}, Attribute{"vNormal", 16}}) {
    SCOPED_TRACE(a.name);
    // A missing attribute gives -1, which becomes a huge index here. The queries then fail and
    // leave their -1 in place, so the checks below report it.
    const GLuint location = static_cast<GLuint>(glGetAttribLocation(program, a.name));
    const auto value = [&](GLenum query) {
      GLint v = -1;
      glGetVertexAttribiv(location, query, &v);
      return v;
    };
    EXPECT_EQ(value(GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
    EXPECT_EQ(value(GL_VERTEX_ATTRIB_ARRAY_SIZE), 4);
    EXPECT_EQ(value(GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
    EXPECT_EQ(value(GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
    EXPECT_EQ(value(GL_VERTEX_ATTRIB_ARRAY_STRIDE), 32);
    // Each attribute remembers the buffer that was bound when its pointer was set, whatever is
    // bound to GL_ARRAY_BUFFER now.
    EXPECT_EQ(value(GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), static_cast<GLint>(mesh.vertexBuffer));
    void* pointer = nullptr;
    glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    // With a buffer bound, GL treats the pointer as a byte offset into it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), a.offset);
  }
}

}  // namespace
