#include "gfx/caption_image.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "show/globals.h"
#include "gfx/programs.h"
#include "gfx/render_target.h"
#include "support/gl_context.h"
#include "support/scratch_files.h"
#include "support/test_programs.h"

namespace {

// The caption program's job: the picture's top row (v = 0) shown at the top of the screen.
constexpr char uprightFragmentSource[] =
    "#version 330 core\n"
    "uniform sampler2D renderedTexture;\n"
    "in vec2 uv;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texture(renderedTexture, vec2(uv.x, 1.0 - uv.y)); }\n";

using Rgb = std::array<int, 3>;
constexpr Rgb sceneColour = {51, 102, 153};  // glClearColor(0.2, 0.4, 0.6)
constexpr int width = 32;
constexpr int height = 16;

// Columns of 8 pixels, picture rows top first:
//   0..7   alpha 0 (magenta, must not show)     8..15  alpha 255 red
//   16..23 alpha 128 blue                       24..31 alpha 255 green in the top half,
//                                                       alpha 0 in the bottom half
std::string writeCaptionFixture(const char* name) {
  std::vector<unsigned char> rgba(width * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
      const int column = x / 8;
      const std::array<unsigned char, 4> pixel =
          column == 0   ? std::array<unsigned char, 4>{255, 0, 255, 0}
          : column == 1 ? std::array<unsigned char, 4>{200, 30, 40, 255}
          : column == 2 ? std::array<unsigned char, 4>{0, 0, 255, 128}
          : y < height / 2 ? std::array<unsigned char, 4>{20, 220, 60, 255}
                           : std::array<unsigned char, 4>{0, 0, 0, 0};
      std::copy(pixel.begin(), pixel.end(), p);
    }
  }
  const std::string path = scratchPath(name);
  EXPECT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
  return path;
}

class CaptionImageTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlContext();
    textShaderProgram = buildTestProgram("text", copyVertexSource, uprightFragmentSource);
    ASSERT_NE(textShaderProgram, 0u);
    setProgramHandle(ProgramId::TextShader, textShaderProgram);
    screenWidth = width;
    screenHeight = height;
    std::string error;
    ASSERT_TRUE(scene.create(width, height, &error)) << error;
  }

  // The scene as the frame leaves it before captions: cleared colour, depth test on.
  void drawScene(float clearDepth) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClearDepth(clearDepth);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
  }

  // x, y in GL window coordinates (y = 0 at the bottom).
  Rgb pixel(int x, int y) const {
    unsigned char rgb[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return Rgb{rgb[0], rgb[1], rgb[2]};
  }

  RenderTarget scene;
  GLuint textShaderProgram = 0;
};

void expectNear(const Rgb& actual, const Rgb& expected, int tolerance, const char* where) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(actual[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], tolerance)
        << where << ", channel " << i;
  }
}

TEST_F(CaptionImageTest, BlendsOverTheSceneByThePicturesAlpha) {
  CaptionImage caption(writeCaptionFixture("Special Thanks.png").c_str());
  // Depth cleared to the nearest value: a depth-tested caption would not show at all.
  drawScene(0.0f);
  glUseProgram(textShaderProgram);
  caption.draw();

  struct Probe {
    const char* where;
    int x;
    int y;  // GL row, 0 at the bottom
    Rgb expected;
    int tolerance;
  };
  const Probe probes[] = {
      {"alpha 0 keeps the scene", 3, 4, sceneColour, 0},
      {"alpha 255 replaces it", 11, 4, {200, 30, 40}, 0},
      {"alpha 128 mixes", 19, 4, {25, 51, 204}, 1},
      {"picture top at the top", 27, 12, {20, 220, 60}, 0},
      {"picture bottom at the bottom", 27, 3, sceneColour, 0},
  };
  for (const Probe& p : probes) expectNear(pixel(p.x, p.y), p.expected, p.tolerance, p.where);

  float depth = -1.0f;
  glReadPixels(11, 4, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_EQ(depth, 0.0f) << "the caption writes no depth";
}

TEST_F(CaptionImageTest, DrawLeavesDepthTestAndWritesOnAndBlendingOff) {
  CaptionImage caption(writeCaptionFixture("state.png").c_str());
  struct Before {
    bool blend;
    bool depthTest;
    GLboolean depthMask;
  };
  const Before befores[] = {{false, true, GL_TRUE}, {true, false, GL_FALSE}};
  for (const Before& before : befores) {
    SCOPED_TRACE(before.blend ? "blend on, depth off" : "blend off, depth on");
    drawScene(1.0f);
    if (before.blend) glEnable(GL_BLEND);
    if (!before.depthTest) glDisable(GL_DEPTH_TEST);
    glDepthMask(before.depthMask);
    glUseProgram(textShaderProgram);
    caption.draw();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(depthMask, GL_TRUE);
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    EXPECT_EQ(boundTexture, static_cast<GLint>(caption.texture));
  }
}

TEST_F(CaptionImageTest, PictureWithoutAlphaCoversTheWholeScreen) {
  std::vector<unsigned char> colour(8 * 4 * 3);
  for (std::size_t i = 0; i < colour.size(); i += 3) {
    colour[i] = 10;
    colour[i + 1] = 120;
    colour[i + 2] = 230;
  }
  const std::string path = scratchPath("opaque.png");
  ASSERT_NE(stbi_write_png(path.c_str(), 8, 4, 3, colour.data(), 8 * 3), 0);
  CaptionImage caption(path.c_str());
  drawScene(1.0f);
  glUseProgram(textShaderProgram);
  caption.draw();
  for (int y : {0, height / 2, height - 1}) {
    for (int x : {0, width / 2, width - 1}) expectNear(pixel(x, y), {10, 120, 230}, 0, "opaque");
  }
}

TEST_F(CaptionImageTest, UndecodablePictureThrowsNamingFileAndReasonBeforeAnyGlObject) {
  const std::string valid = writeCaptionFixture("whole.png");
  std::ifstream in(valid, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 60u);

  struct Case {
    const char* what;
    std::string path;
    const char* reason;  // "" when any non-empty reason will do
  };
  const Case cases[] = {
      {"missing", scratchPath("Texts/no such caption.png"), "can't fopen"},
      {"not a picture", writeScratchFile("words.png", "just some words\n"), "unknown image type"},
      {"truncated", writeScratchFile("truncated.png", bytes.substr(0, bytes.size() / 2)), ""},
      // Only PNG reaches the decoder: its readers of other formats misread damaged files.
      {"a JPEG", writeScratchFile("jpeg.png", std::string("\xff\xd8\xff\xdb\x00\x43\x00", 7)),
       "unknown image type"},
      // A header announcing more than 8192 x 8192 pixels is refused before decoding.
      {"too large", writeScratchFile("large.png", bytes.substr(0, 16) + std::string("\0\0\x20\x01\0\0\x20\x01", 8) + bytes.substr(24)),
       "too large (8193 x 8193 pixels, more than 67108864)"},
      // An unknown critical chunk after the header: the decoder's reason is the chunk's type
      // followed by " PNG chunk not known", cut at a zero byte, control bytes shown as '?'.
      {"unknown chunk, type with a control byte",
       writeScratchFile("chunk_esc.png", bytes.substr(0, 33) + std::string("\0\0\0\0\x1b[2J\0\0\0\0", 12)),
       "?[2J PNG chunk not known"},
      {"unknown chunk, type starting with a zero byte",
       writeScratchFile("chunk_zero.png", bytes.substr(0, 33) + std::string("\0\0\0\0\0ABC\0\0\0\0", 12)),
       "unknown reason"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLuint textureBefore = 0;
    GLuint bufferBefore = 0;
    glGenTextures(1, &textureBefore);
    glGenBuffers(1, &bufferBefore);
    try {
      CaptionImage caption(c.path.c_str());
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const CaptionLoadError& error) {
      const std::string prefix = "Cannot decode caption picture \"" + c.path + "\": ";
      const std::string message = error.what();
      ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
      const std::string reason = message.substr(prefix.size());
      EXPECT_FALSE(reason.empty());
      if (*c.reason) {
        EXPECT_EQ(reason, c.reason);
      }
    }
    // The next names are the ones right after: the failed construction made no GL object.
    GLuint textureAfter = 0;
    GLuint bufferAfter = 0;
    glGenTextures(1, &textureAfter);
    glGenBuffers(1, &bufferAfter);
    EXPECT_EQ(textureAfter, textureBefore + 1);
    EXPECT_EQ(bufferAfter, bufferBefore + 1);
  }
}

// stb_image writes an unknown chunk's type into one buffer for every thread: two damaged
// captions decoded at once, as the two decoding workers do, each keep their own chunk's name.
TEST(CaptionDecoding, TwoThreadsWithUnknownChunksEachNameTheirOwn) {
  const std::string valid = writeCaptionFixture("threads.png");
  std::ifstream in(valid, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 33u);
  const auto decodeRepeatedly = [&bytes](const char* type, std::string* firstWrong) {
    const std::string file = bytes.substr(0, 33) + std::string("\0\0\0\0", 4) + type + std::string(4, '\0');
    const std::string expected = std::string(type) + " PNG chunk not known";
    for (int round = 0; round < 100000 && firstWrong->empty(); ++round) {
      const CaptionPixels picture = decodeCaptionBytes(
          reinterpret_cast<const unsigned char*>(file.data()), file.size(), type);
      const std::string reason = picture.error.substr(picture.error.find("\": ") + 3);
      if (reason != expected) *firstWrong = reason;
    }
  };
  std::string wrongA;
  std::string wrongB;
  std::thread other(decodeRepeatedly, "AAAA", &wrongA);
  decodeRepeatedly("BBBB", &wrongB);
  other.join();
  EXPECT_EQ(wrongA, "");
  EXPECT_EQ(wrongB, "");
}

}  // namespace
