/*
 * Runs compileShaderFile and ShaderProgram against a live GL context and checks three things
 * together: the return value, the exact text on stdout and stderr, and the state of the GL objects
 * left behind. Sources go to scratch files, the call runs inside captureOutput, and its results
 * come out through variables the lambda captures by reference. Expected logs are read back from
 * the driver with shaderLog and programLog, so the checks do not depend on a driver's wording. The
 * GL error queue outlives a test, so the fixture empties it before each one.
 */
#include "gfx/shader_program.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/gl_context.h"
#include "support/scratch_files.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// The report expected after a successful build depends on this text: one active attribute, and a
// maximum name length of 10, which is the 9 characters of vPosition plus the terminating null.
constexpr char vertexSource[] =
    "#version 330 core\n"
    "in vec4 vPosition;\n"
    "void main() { gl_Position = vPosition; }\n";
// Gives the uniform half of that report: one active uniform, with length 6 for the 5 characters of
// color plus the null.
constexpr char fragmentSource[] =
    "#version 330 core\n"
    "uniform vec4 color;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = color; }\n";
// Compiles, but a program without a fragment main cannot link.
constexpr char fragmentWithoutMain[] =
    "#version 330 core\n"
    "out vec4 fragColor;\n"
    "void shade() { fragColor = vec4(1.0); }\n";
// The undeclared name is searched for in the compile log, so renaming it here means changing that
// check too.
constexpr char brokenSource[] =
    "#version 330 core\n"
    "void main() { gl_Position = undeclaredThing; }\n";

struct Output {
  std::string out;
  std::string err;
};

// Captures cannot be nested: gtest allows one capturer per stream at a time, so a call passed in
// here must not use captureOutput itself.
template <typename Call>
Output captureOutput(Call call) {
  CaptureStdout();
  CaptureStderr();
  call();
  Output output;
  output.out = GetCapturedStdout();
  output.err = GetCapturedStderr();
  return output;
}

// GL_INFO_LOG_LENGTH counts the terminating null but the written count does not, so the resize
// trims it: a log of 20 characters gives length 21 and written 20. A length of 0 yields an empty
// string.
std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length), '\0');
  GLsizei written = 0;
  glGetShaderInfoLog(shader, length, &written, log.data());
  log.resize(static_cast<std::size_t>(written));
  return log;
}

// Programs have their own query functions, hence the twin of shaderLog. Linking replaces the log,
// so read it before the program is linked again.
std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length), '\0');
  GLsizei written = 0;
  glGetProgramInfoLog(program, length, &written, log.data());
  log.resize(static_cast<std::size_t>(written));
  return log;
}

// The -1 is neither GL_TRUE nor GL_FALSE, so a query that fails and writes nothing cannot pass for
// a link status.
GLint programValue(GLuint program, GLenum query) {
  GLint value = -1;
  glGetProgramiv(program, query, &value);
  return value;
}

// Expectations inside a captured call would print their failures into the capture, so
// results are carried out of it.
GLuint compiledShader(const char* name, const char* source, GLenum type) {
  GLuint shader = 0;
  // 99 is neither of the expected results, 0 and -1, so a result that was never assigned fails the
  // check.
  int result = 99;
  const Output output = captureOutput([&] {
    result = compileShaderFile(writeScratchFile(name, source).c_str(), type, &shader);
  });
  // A non-fatal check, placed after the capture has ended; the captured stderr is attached to show
  // the driver's log.
  EXPECT_EQ(result, 0) << output.err;
  return shader;
}

class ShaderProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlContext();
    // Each glGetError call clears one flag and several may be set, hence the loop. A leftover
    // error would make link() report an attach failure.
    while (glGetError() != GL_NO_ERROR) {
    }
  }
};

TEST_F(ShaderProgramTest, CompileShaderFileResultsAndMessages) {
  std::string crlf;
  for (char c : std::string(vertexSource)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The text after the zero byte is not valid GLSL, so result 0 shows that the source is taken to
  // end at that byte.
  std::string withNul = vertexSource;
  withNul += '\0';
  withNul += "this is { not GLSL";

  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no such file
    int result;
    const char* out;
    bool compileLog;  // stderr is the compile failure header and the full log
  };
  const Case cases[] = {
      {"missing.vert", std::nullopt, -1, "Error: could not open shader file.\n", false},
      {"empty.vert", std::string(), -1, "", false},
      {"lf.vert", std::string(vertexSource), 0, "", false},
      {"crlf.vert", crlf, 0, "", false},
      {"zero-byte.vert", withNul, 0, "", false},  // not "nul.*": a device name on Windows
      {"broken.vert", std::string(brokenSource), -1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.bytes ? writeScratchFile(c.name, *c.bytes) : scratchPath(c.name);
    GLuint shader = 0;
    int result = 99;
    const Output output =
        captureOutput([&] { result = compileShaderFile(path.c_str(), GL_VERTEX_SHADER, &shader); });

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(output.out, c.out);
    if (c.compileLog) {
      EXPECT_EQ(output.err, "Error when creating a shader \n" + shaderLog(shader) + " \n");
      // Keeps the comparison above from being satisfied by an empty log on both sides.
      EXPECT_NE(output.err.find("undeclaredThing"), std::string::npos);
    } else {
      EXPECT_EQ(output.err, "");
    }
    // The shader object exists and is handed out whatever happened afterwards.
    ASSERT_NE(shader, 0u);
    EXPECT_TRUE(glIsShader(shader));
    GLint type = 0;
    glGetShaderiv(shader, GL_SHADER_TYPE, &type);
    EXPECT_EQ(type, GL_VERTEX_SHADER);
    GLint compiled = -1;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // GL_FALSE is also a new shader's initial status, so this holds for a file that never reached
    // the compiler.
    EXPECT_EQ(compiled, c.result == 0 ? GL_TRUE : GL_FALSE);
  }
}

TEST_F(ShaderProgramTest, DirectoryInPlaceOfAFileFailsSilently) {
  GLuint shader = 0;
  int result = 99;
  const std::string folder = scratchPath("");
  const Output output =
      captureOutput([&] { result = compileShaderFile(folder.c_str(), GL_FRAGMENT_SHADER, &shader); });
  EXPECT_EQ(result, -1);
#ifdef _WIN32
  EXPECT_EQ(output.out, "Error: could not open shader file.\n");  // Windows opens no folder as a file
#else
  // Elsewhere a directory can be opened and only reading it fails, so the open message is absent
  // and -1 is the sign of failure.
  EXPECT_EQ(output.out, "");
#endif
  EXPECT_EQ(output.err, "");
  EXPECT_NE(shader, 0u);
}

TEST_F(ShaderProgramTest, BuildLinksAndReportsTheProgram) {
  const std::string vertex = writeScratchFile("ok.vert", vertexSource);
  const std::string fragment = writeScratchFile("ok.frag", fragmentSource);
  ShaderProgram builder;
  GLuint handle = 0;
  const Output output = captureOutput([&] { builder.build(vertex.c_str(), fragment.c_str(), &handle); });

  ASSERT_NE(handle, 0u);
  EXPECT_EQ(handle, builder.id);
  EXPECT_EQ(programValue(handle, GL_LINK_STATUS), GL_TRUE);
  // A successful build still writes its report to stderr, so text there does not mean failure.
  EXPECT_EQ(output.out, "");
  // Validation is never requested; Mesa reports a fresh program's status as 0 (not valid).
  EXPECT_EQ(output.err,
            "shader is not valid status = 0 \n"
            "shader number of attached shaders= 2 \n"
            "shader number of active attributes= 1 \n"
            "shader maximum name length of an active attriute= 10 \n"
            "shader number of active uniforms= 1 \n"
            "shader maximum name length of an active uniform= 6 \n");
}

TEST_F(ShaderProgramTest, BuildStopsAtTheFirstFailedCompilation) {
  struct Case {
    const char* name;
    std::optional<std::string> vertex;    // nullopt: missing file
    std::optional<std::string> fragment;  // nullopt: missing file
    const char* out;
    const char* errPrefix;
  };
  // The second row also lacks its fragment file: had the build gone on after the empty vertex
  // file, the open message would appear on stdout.
  const Case cases[] = {
      // The fragment file is not opened after the vertex file failed: one message only.
      {"vertex missing", std::nullopt, std::nullopt, "Error: could not open shader file.\n", ""},
      {"vertex empty", std::string(), std::nullopt, "", ""},
      {"fragment broken", std::string(vertexSource), std::string(brokenSource), "",
       "Error when creating a shader \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row's index, giving stop-0, stop-1 and stop-2, so no row finds another's files. It needs
    // c to be a reference into the array; a copy would have an unrelated address.
    const std::string base = std::string("stop-") + std::to_string(&c - cases);
    const std::string vertex =
        c.vertex ? writeScratchFile(base + ".vert", *c.vertex) : scratchPath(base + ".vert");
    const std::string fragment = c.fragment ? writeScratchFile(base + ".frag", *c.fragment)
                                            : scratchPath(base + ".frag");
    ShaderProgram builder;
    GLuint handle = 0;
    const Output output =
        captureOutput([&] { builder.build(vertex.c_str(), fragment.c_str(), &handle); });
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(builder.id, 0u) << "no program object is created";
    EXPECT_EQ(output.out, c.out);
    // An empty prefix matches the start of any text, so those rows need an exact comparison
    // instead.
    if (*c.errPrefix == '\0') {
      EXPECT_EQ(output.err, "");
    } else {
      // rfind from position 0 tests only the start of the text; the driver's log that follows is
      // left open.
      EXPECT_EQ(output.err.rfind(c.errPrefix, 0), 0u) << output.err;
    }
  }
}

TEST_F(ShaderProgramTest, FailedLinkPublishesTheUnlinkedProgram) {
  // Both stages compile on their own, so the failure can only come from linking.
  const GLuint vertex = compiledShader("link.vert", vertexSource, GL_VERTEX_SHADER);
  const GLuint fragment = compiledShader("nomain.frag", fragmentWithoutMain, GL_FRAGMENT_SHADER);
  ShaderProgram builder;
  GLuint handle = 0;
  int result = 99;
  const Output output = captureOutput([&] { result = builder.link(vertex, fragment, &handle); });

  EXPECT_EQ(result, -1);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(handle, builder.id);
  EXPECT_TRUE(glIsProgram(handle));
  EXPECT_EQ(programValue(handle, GL_LINK_STATUS), GL_FALSE);
  const std::string log = programLog(handle);
  // An empty log would make the searches below match the bare headers.
  ASSERT_FALSE(log.empty());
  // The full log after the header, then again in the report, then the counts.
  EXPECT_EQ(output.err.rfind("Error when creating a shader program \n" + log + " \n", 0), 0u)
      << output.err;
  EXPECT_NE(output.err.find("Shader log: " + log + "\n"), std::string::npos) << output.err;
  EXPECT_NE(output.err.find("shader number of attached shaders= 2 \n"), std::string::npos);
  EXPECT_EQ(output.out, "");

  // A null outProgram is allowed.
  captureOutput([&] { result = builder.link(vertex, fragment, nullptr); });
  EXPECT_EQ(result, -1);
}

TEST_F(ShaderProgramTest, ReportCutsALongLogWhereTheLinkMessageDoesNot) {
  // Forty varyings whose types differ between the stages: one link error each, a long log.
  std::string vertex = "#version 330 core\nin vec4 vPosition;\n";
  std::string fragment = "#version 330 core\nout vec4 fragColor;\n";
  std::string writes;
  // Starting from a zero vector lets every varying be added as " + name". All are written in one
  // stage and read in the other, so each counts as used at link time.
  std::string sum = "vec3(0.0)";
  for (int i = 0; i < 40; ++i) {
    const std::string name = "mismatchedVaryingWithALongName" + std::to_string(i);
    vertex += "out vec4 " + name + ";\n";
    fragment += "in vec3 " + name + ";\n";
    writes += name + " = vPosition; ";
    sum += " + " + name;
  }
  vertex += "void main() { " + writes + "gl_Position = vPosition; }\n";
  fragment += "void main() { fragColor = vec4(" + sum + ", 1.0); }\n";
  const GLuint vertexShader = compiledShader("long.vert", vertex.c_str(), GL_VERTEX_SHADER);
  const GLuint fragmentShader = compiledShader("long.frag", fragment.c_str(), GL_FRAGMENT_SHADER);
  ShaderProgram builder;
  int result = 99;
  const Output output =
      captureOutput([&] { result = builder.link(vertexShader, fragmentShader, nullptr); });

  EXPECT_EQ(result, -1);
  const std::string log = programLog(builder.id);
  // With 1023 characters or fewer, substr would return the whole log and the test could not show a
  // cut.
  ASSERT_GT(log.size(), 1023u) << output.err;
  EXPECT_EQ(output.err.rfind("Error when creating a shader program \n" + log + " \n", 0), 0u);
  // The newline straight after character 1023 marks the cut; the link message above holds the same
  // log in full.
  EXPECT_NE(output.err.find("Shader log: " + log.substr(0, 1023) + "\n"), std::string::npos);
}

TEST_F(ShaderProgramTest, AnyGlErrorAfterAttachingIsAnAttachFailure) {
  const GLuint vertex = compiledShader("attach.vert", vertexSource, GL_VERTEX_SHADER);
  const GLuint fragment = compiledShader("attach.frag", fragmentSource, GL_FRAGMENT_SHADER);
  struct Case {
    const char* name;
    bool pendingError;     // an unrelated error left in the queue before linking
    GLuint fragmentShader;
  };
  // The first row's shaders are both valid, so only the older error can fail it. The second starts
  // with an empty queue, and attaching the bad name raises the error.
  const Case cases[] = {
      {"pending error", true, fragment},
      {"not a shader", false, 0xDEAD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come after the shaders are compiled and directly before linking, so the error is still
    // queued when link() checks.
    if (c.pendingError) glEnable(0x1234);  // GL_INVALID_ENUM
    ShaderProgram builder;
    // A non-zero start value reveals any write, even of 0.
    GLuint handle = 4242;
    int result = 99;
    const Output output =
        captureOutput([&] { result = builder.link(vertex, c.fragmentShader, &handle); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(output.err, "error in attach shaders \n");
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(handle, 4242u) << "not written when attaching fails";
    // Otherwise the first row's error could make the second fail for the wrong reason.
    while (glGetError() != GL_NO_ERROR) {
    }
  }
}

}  // namespace
