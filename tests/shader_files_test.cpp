#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "gfx/programs.h"
#include "os/process.h"
#include "support/gl_context.h"

namespace {

namespace fs = std::filesystem;

const fs::path dataFolder = fs::path(DEMO_SOURCE_DIR) / "data";

// Every shader file of the program table, each once, in table order.
std::vector<std::string> tableFiles() {
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const ProgramRow& row : programTable) {
    for (const char* file : {row.vertexFile, row.fragmentFile}) {
      if (seen.insert(file).second) files.push_back(file);
    }
  }
  return files;
}

// Skips the calling test while data/ holds none of the table's files (they arrive with the
// look of the demo); once any is there, all must be.
void requireShaderFiles() {
  std::vector<std::string> missing;
  for (const std::string& file : tableFiles()) {
    if (!fs::exists(dataFolder / file)) missing.push_back(file);
  }
  if (missing.size() == tableFiles().size()) {
    GTEST_SKIP() << "no shader files in " << dataFolder << " yet";
  }
  for (const std::string& file : missing) ADD_FAILURE() << "missing " << (dataFolder / file);
}

// Runs glslangValidator from PATH with `arguments`; its exit status (-1 when it cannot be run)
// and its standard output and error together in `output`.
int runValidator(const std::vector<std::string>& arguments, std::string* output) {
  std::vector<std::string> argv{"glslangValidator"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  platform::ChildSetup mergeErrors;
  mergeErrors.errors = platform::ChildSetup::Errors::IntoOutput;
  std::string error;
  const int status = platform::runForOutput(platform::findOnPath("glslangValidator"), argv, output, &error, mergeErrors);
  *output += error;
  return status;
}

std::string firstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(ShaderFilesTest, EveryShaderFileIsValidGlsl330) {
  requireShaderFiles();
  if (IsSkipped() || HasFailure()) return;
  std::string probe;
  if (runValidator({"--version"}, &probe) != 0) {
    GTEST_SKIP() << "glslangValidator (Debian glslang-tools) is not installed";
  }
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".vert" || extension == ".frag") files.push_back(entry.path());
  }
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(firstLine(file).rfind("#version 330", 0), 0u) << "first line: " << firstLine(file);
    std::string output;
    EXPECT_EQ(runValidator({file.string()}, &output), 0) << output;
  }
}

TEST(ShaderFilesTest, EveryProgramBuildsAndLinksOnTheDriver) {
  requireShaderFiles();
  if (IsSkipped() || HasFailure()) return;
  ensureGlContext();
  while (glGetError() != GL_NO_ERROR) {
  }

  // The program opens its data files relative to the working directory.
  const fs::path previous = fs::current_path();
  fs::current_path(dataFolder);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  buildPrograms();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  fs::current_path(previous);

  EXPECT_EQ(out, "");
  EXPECT_EQ(err.find("Error"), std::string::npos) << err;
  EXPECT_EQ(err.find("error"), std::string::npos) << err;
  GLuint previousHandle = 0;
  for (const ProgramRow& row : programTable) {
    SCOPED_TRACE(row.fragmentFile);
    const GLuint handle = programHandle(row.id);
    ASSERT_NE(handle, 0u);
    EXPECT_GT(handle, previousHandle) << "rows are built in table order";
    previousHandle = handle;
    GLint linked = GL_FALSE;
    glGetProgramiv(handle, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
  }
}

}  // namespace
