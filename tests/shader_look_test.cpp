// The thirteen shader sources: each validates with glslangValidator, every program of the
// program table compiles and links on Mesa in a 3.3 forward-compatible context with the
// inputs the program hands it, the copy is exact, captions show upright, and every final pass
// keeps a picture at least as bright and legible as its input once its section is under way.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/screen_quad.h"
#include "os/process.h"
#include "support/gl_context.h"

namespace {

const std::string dataDir = std::string(DEMO_SOURCE_DIR) + "/data/";

const char* const sourceFiles[] = {
    "phong.vert",        "phong.frag",          "screenquad.vert",      "screenquad.frag",
    "textshader.frag",   "chromaticaberration.frag", "post_intro.frag", "post_effect0.frag",
    "post_city.frag",    "post_effect1.frag",   "post_arc.frag",        "post_cylinderfield.frag",
    "post_end.frag",
};

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ShaderLook, EverySourceValidatesWithGlslang) {
#ifdef _WIN32
  GTEST_SKIP() << "glslangValidator is Debian's; the Linux build checks the same files";
#endif
  const std::string validator = platform::findOnPath("glslangValidator");
  ASSERT_FALSE(validator.empty()) << "glslangValidator is not on PATH";
  platform::ChildSetup mergeErrors;
  mergeErrors.errors = platform::ChildSetup::Errors::IntoOutput;
  for (const char* file : sourceFiles) {
    SCOPED_TRACE(file);
    std::string output, error;
    EXPECT_EQ(platform::runForOutput(validator, {"glslangValidator", dataDir + file}, &output, &error, mergeErrors), 0)
        << output << error;
  }
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log;
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log;
}

GLuint compile(GLenum type, const char* file) {
  const std::string source = readText(dataDir + file);
  EXPECT_FALSE(source.empty()) << "cannot read " << dataDir << file;
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  EXPECT_EQ(ok, GL_TRUE) << file << ":\n" << shaderLog(shader);
  return ok == GL_TRUE ? shader : 0;
}

// 0 (with the driver's log as a test failure) when a stage does not compile or the link fails.
GLuint buildProgram(const char* vertexFile, const char* fragmentFile) {
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexFile);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentFile);
  if (!vertex || !fragment) return 0;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  EXPECT_EQ(ok, GL_TRUE) << vertexFile << " + " << fragmentFile << ":\n" << programLog(program);
  return ok == GL_TRUE ? program : 0;
}

struct ProgramRow {
  const char* vertex;
  const char* fragment;
  std::vector<const char*> attributes;  // must be active
  std::vector<const char*> uniforms;    // must be active
};

const std::vector<const char*> passAttributes = {"vPosition", "vUv"};
const std::vector<const char*> finalUniforms = {"renderedTexture", "resolution", "time"};

const ProgramRow programRows[] = {
    {"phong.vert", "phong.frag", {"vPosition", "vNormal"},
     {"modelMat", "viewMat", "projMat", "lightAmb", "lightDiff", "lightSpec", "lightPos", "shininess", "spotPos",
      "spotLookAtPnt", "spotAngAtten", "spotConeAngle", "camPos", "materialAmb", "materialDiff", "materialSpec"}},
    {"screenquad.vert", "screenquad.frag", passAttributes, {"renderedTexture"}},
    {"screenquad.vert", "chromaticaberration.frag", passAttributes, finalUniforms},
    {"screenquad.vert", "textshader.frag", passAttributes, {"renderedTexture"}},
    {"screenquad.vert", "post_intro.frag", passAttributes, finalUniforms},
    {"screenquad.vert", "post_effect0.frag", passAttributes, finalUniforms},
    {"screenquad.vert", "post_city.frag", passAttributes, finalUniforms},
    {"screenquad.vert", "post_effect1.frag", passAttributes, finalUniforms},
    {"screenquad.vert", "post_arc.frag", passAttributes, finalUniforms},
    {"screenquad.vert", "post_cylinderfield.frag", passAttributes, finalUniforms},
    {"screenquad.vert", "post_end.frag", passAttributes, finalUniforms},
};

TEST(ShaderLook, EveryProgramLinksOnMesaWithTheInputsItIsHanded) {
  ensureGlContext();
  for (const ProgramRow& row : programRows) {
    SCOPED_TRACE(row.fragment);
    const GLuint program = buildProgram(row.vertex, row.fragment);
    if (!program) continue;
    for (const char* name : row.attributes) EXPECT_GE(glGetAttribLocation(program, name), 0) << name;
    for (const char* name : row.uniforms) EXPECT_GE(glGetUniformLocation(program, name), 0) << name;
    glDeleteProgram(program);
  }
}

// Full-screen passes drawn at 320 x 180 from a test picture: a textured grey field (mid or
// dark) with a white block standing in for caption letters.
class PassLook : public testing::Test {
 protected:
  static constexpr int width = 320, height = 180;
  static constexpr int blockLeft = 100, blockRight = 220, blockBottom = 60, blockTop = 120;

  void SetUp() override {
    ensureGlContext();
    if (!quad) quad = new ScreenQuad();  // one for the process, as the program has
    glGenTextures(1, &source);
    glBindTexture(GL_TEXTURE_2D, source);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  }
  void TearDown() override {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteTextures(1, &source);
  }

  // Rows bottom first, RGB 8-bit: a 4-pixel checker of +-20 % around `grey` with a slight
  // colour cast, and the white block.
  std::vector<unsigned char> picture(float grey) const {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool block = x >= blockLeft && x < blockRight && y >= blockBottom && y < blockTop;
        const float v = grey * (((x / 4 + y / 4) % 2) ? 1.2f : 0.8f);
        const float cast[3] = {1.05f, 1.0f, 0.9f};
        for (int c = 0; c < 3; ++c) {
          const float value = block ? 1.0f : v * cast[c];
          rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<unsigned char>(value * 255.0f + 0.5f);
        }
      }
    }
    return rgb;
  }

  std::vector<unsigned char> runPass(GLuint program, const std::vector<unsigned char>& rgb, float time) {
    glBindTexture(GL_TEXTURE_2D, source);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return draw(program, source, time);
  }

  // Draws `program` over a cleared target with `texture` on unit 0; RGBA rows bottom first.
  std::vector<unsigned char> draw(GLuint program, GLuint texture, float time) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform2f(glGetUniformLocation(program, "resolution"), static_cast<float>(width), static_cast<float>(height));
    glUniform1f(glGetUniformLocation(program, "time"), time);
    glUniform1i(glGetUniformLocation(program, "renderedTexture"), 0);
    quad->draw(program);
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glUseProgram(0);
    return rgba;
  }

  // Mean Rec. 709 luminance in [0, 1] over the rectangle [x0, x1) x [y0, y1).
  static double meanLuminance(const std::vector<unsigned char>& pixels, int channels, int x0, int x1, int y0, int y1) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
        sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
      }
    }
    return sum / (static_cast<double>(x1 - x0) * (y1 - y0));
  }
  // Letters against the field: the block's inside (away from its edges) against the bands
  // above and below it.
  static double contrast(const std::vector<unsigned char>& pixels, int channels) {
    const double letters = meanLuminance(pixels, channels, blockLeft + 28, blockRight - 28, blockBottom + 15, blockTop - 15);
    const double field = (meanLuminance(pixels, channels, 40, 280, 10, 40) + meanLuminance(pixels, channels, 40, 280, 140, 170)) * 0.5;
    return letters - field;
  }

  static inline ScreenQuad* quad = nullptr;
  GLuint source = 0, target = 0, framebuffer = 0;
};

struct FinalPass {
  const char* fragment;
  float from, to;  // section times (beats) in which the pass is on screen and must hold
};

// The intro fades in over its first four beats; the greetings look plays from beat 4 to 24 of
// the end section.
const FinalPass finalPasses[] = {
    {"post_intro.frag", 4, 32},   {"post_effect0.frag", 0, 32},       {"post_city.frag", 0, 32},
    {"post_effect1.frag", 0, 32}, {"post_arc.frag", 0, 32},           {"post_cylinderfield.frag", 0, 32},
    {"post_end.frag", 4, 24},     {"chromaticaberration.frag", 0, 32},
};

TEST_F(PassLook, KeepsThePictureAtLeastAsBrightAndLegible) {
  // On and just after beats, in glitch windows, mid-beat and late in the section.
  const float times[] = {0.0f, 0.1f, 0.5f, 0.99f, 3.6f, 4.0f, 6.3f, 8.05f, 12.25f, 19.5f, 23.9f, 31.9f};
  const float greys[] = {0.5f, 0.12f};

  for (const FinalPass& pass : finalPasses) {
    const GLuint program = buildProgram("screenquad.vert", pass.fragment);
    ASSERT_NE(program, 0u) << pass.fragment;
    for (float grey : greys) {
      const std::vector<unsigned char> input = picture(grey);
      const double inputMean = meanLuminance(input, 3, 0, width, 0, height);
      const double inputContrast = contrast(input, 3);
      for (float time : times) {
        if (time < pass.from || time >= pass.to) continue;
        SCOPED_TRACE(testing::Message() << pass.fragment << " grey " << grey << " time " << time);
        const std::vector<unsigned char> output = runPass(program, input, time);
        EXPECT_GE(meanLuminance(output, 4, 0, width, 0, height), 0.9 * inputMean);
        EXPECT_GE(contrast(output, 4), 0.6 * inputContrast);
      }
    }
    glDeleteProgram(program);
  }
}

// Taps that reach past the top of the picture must not wrap round to its bottom (the source
// repeats): a red band along the bottom edge leaves the top rows as grey as the rows below them.
TEST_F(PassLook, TapsDoNotWrapRoundTheEdges) {
  std::vector<unsigned char> input = picture(0.3f);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &input[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = 255;
      p[1] = p[2] = 0;
    }
  }
  const auto meanRed = [](const std::vector<unsigned char>& rgba, int y0, int y1) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width; ++x) sum += rgba[(static_cast<size_t>(y) * width + x) * 4] / 255.0;
    return sum / (static_cast<double>(y1 - y0) * width);
  };
  for (const FinalPass& pass : finalPasses) {
    const GLuint program = buildProgram("screenquad.vert", pass.fragment);
    ASSERT_NE(program, 0u) << pass.fragment;
    for (float time : {4.02f, 12.5f}) {  // on a beat, between beats
      if (time < pass.from || time >= pass.to) continue;
      SCOPED_TRACE(testing::Message() << pass.fragment << " time " << time);
      const std::vector<unsigned char> output = runPass(program, input, time);
      EXPECT_NEAR(meanRed(output, height - 3, height), meanRed(output, height - 30, height - 20), 0.06);
    }
    glDeleteProgram(program);
  }
}

TEST_F(PassLook, CopyPassReproducesThePictureTexelForTexel) {
  std::vector<unsigned char> input(static_cast<size_t>(width) * height * 3);
  unsigned state = 12345;
  for (unsigned char& v : input) {
    state = state * 1103515245u + 12345u;
    v = static_cast<unsigned char>(state >> 24);
  }
  const GLuint program = buildProgram("screenquad.vert", "screenquad.frag");
  ASSERT_NE(program, 0u);
  const std::vector<unsigned char> output = runPass(program, input, 0.0f);
  size_t differing = 0;
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    for (int c = 0; c < 3; ++c) differing += output[i * 4 + c] != input[i * 3 + c];
  EXPECT_EQ(differing, 0u);
  glDeleteProgram(program);
}

// A caption picture is stored top row first (at v = 0); drawn through the caption program it
// shows upright, with its colour and alpha unchanged.
TEST_F(PassLook, CaptionPassShowsThePictureUpright) {
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
  for (int x = 0; x < width; ++x) {
    rgba[static_cast<size_t>(x) * 4 + 0] = 255;  // top row: red, opaque
    rgba[static_cast<size_t>(x) * 4 + 3] = 255;
    unsigned char* bottom = &rgba[(static_cast<size_t>(height - 1) * width + x) * 4];
    bottom[2] = 255;  // bottom row: blue, half transparent
    bottom[3] = 128;
  }
  GLuint caption = 0;
  glGenTextures(1, &caption);
  glBindTexture(GL_TEXTURE_2D, caption);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const GLuint program = buildProgram("screenquad.vert", "textshader.frag");
  ASSERT_NE(program, 0u);

  const std::vector<unsigned char> output = draw(program, caption, 0.0f);  // rows bottom first
  const unsigned char* top = &output[(static_cast<size_t>(height - 1) * width + width / 2) * 4];
  const unsigned char* bottom = &output[static_cast<size_t>(width / 2) * 4];
  EXPECT_EQ(std::vector<int>(top, top + 4), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(std::vector<int>(bottom, bottom + 4), (std::vector<int>{0, 0, 255, 128}));
  glDeleteProgram(program);
  glDeleteTextures(1, &caption);
}

}  // namespace
