// The caption tool reproduces the committed caption pictures byte for byte, the pictures have
// the form the program loads, and the tool's failures name what is at fault.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "os/process.h"

namespace {

// The file names the program opens under "Texts/", in caption order.
const char* const captionFiles[] = {
    "txt-L1Normal255HGreetings To.png", "txt-L2Normal255HNightfen.png",
    "txt-L3Normal255HQuillmarch.png",   "txt-L4Normal255HOtterslab.png",
    "txt-L5Normal255HAmber Vortex.png", "txt-L6Normal255HKettlebeam.png",
    "txt-L7Normal255HCreators.png",     "txt-L8Normal255HDemo Name.png",
    "txt-L9Normal255HVelmoria.png",     "txt-L10Normal255VSpecial Thanks.png",
};

const std::string committedDir = std::string(DEMO_SOURCE_DIR) + "/data/Texts";

// A file that cannot be opened reads as an empty string, so callers must check for emptiness where
// absence matters.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// mkdtemp overwrites the X's in place, hence the writable array. The result is empty on failure,
// and the caller removes the directory.
std::string makeTempDir() {
  char pattern[] = "/tmp/captions_test_XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "";
}

struct ToolRun {
  int exitCode = -1;
  std::string errors;
};

// Runs the tool with `arguments`, capturing standard error (in `scratchDir`/stderr.txt).
ToolRun runTool(const std::vector<std::string>& arguments, const std::string& scratchDir) {
  // The child's argument list starts with the program name; the tool's own arguments follow it.
  std::vector<std::string> argv{"captions"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  platform::ChildSetup setup;
  setup.errors = platform::ChildSetup::Errors::ToFile;
  setup.errorFile = scratchDir + "/stderr.txt";
  std::string output, error;
  ToolRun run;
  run.exitCode = platform::runForOutput(CAPTIONS_TOOL, argv, &output, &error, setup);
  // Joins what the tool wrote to standard error with the message from runForOutput, so a test can
  // search both at once.
  run.errors = readBytes(setup.errorFile) + error;
  return run;
}

TEST(CaptionsTool, RegeneratesTheCommittedPicturesByteForByte) {
  const std::string dir = makeTempDir();
  ASSERT_FALSE(dir.empty());
  ASSERT_EQ(runTool({dir}, dir).exitCode, 0);
  for (const char* name : captionFiles) {
    SCOPED_TRACE(name);
    const std::string generated = readBytes(dir + "/" + name);
    const std::string committed = readBytes(committedDir + "/" + name);
    // Without this, a missing committed picture and a missing generated one would compare equal as
    // two empty strings.
    ASSERT_FALSE(committed.empty());
    EXPECT_EQ(generated.size(), committed.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole pictures as text.
    EXPECT_TRUE(generated == committed);
    std::remove((dir + "/" + name).c_str());
  }
  // rmdir removes only an empty directory, so the pictures and the captured errors have to go
  // first.
  std::remove((dir + "/stderr.txt").c_str());
  rmdir(dir.c_str());
}

// Full-frame RGBA whose scene shows through almost everywhere: alpha 0 at the corners and
// over most of the frame, fully opaque letters somewhere.
TEST(CaptionsTool, CommittedPicturesAreFullFrameRgbaAndMostlyTransparent) {
  for (const char* name : captionFiles) {
    SCOPED_TRACE(name);
    int width = 0, height = 0, channels = 0;
    // The final 4 makes the decoder return four bytes per pixel whatever the file holds, while
    // channels still reports the file's own count. The check on channels below therefore proves
    // that the alpha is stored in the file.
    unsigned char* pixels = stbi_load((committedDir + "/" + name).c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    EXPECT_EQ(channels, 4);
    // Alpha is the fourth byte of a pixel: (1919, 0) is at 1919 * 4 + 3 = 7679.
    const auto alphaAt = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(width - 1, 0), 0);
    EXPECT_EQ(alphaAt(0, height - 1), 0);
    EXPECT_EQ(alphaAt(width - 1, height - 1), 0);
    size_t clear = 0, opaque = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        clear += alphaAt(x, y) == 0;
        opaque += alphaAt(x, y) == 255;
      }
    }
    // Multiplies before dividing, as 7 / 10 alone would be 0 in integers. The limit is 2073600 * 7
    // / 10 = 1451520 pixels.
    EXPECT_GT(clear, static_cast<size_t>(width) * height * 7 / 10);
    EXPECT_GT(opaque, 2000u);
    stbi_image_free(pixels);
  }
}

TEST(CaptionsTool, FailuresExitNonZeroAndNameTheCulprit) {
  const std::string dir = makeTempDir();
  ASSERT_FALSE(dir.empty());
  struct Case {
    std::vector<std::string> arguments;
    std::string named;
  };
  // In order: an output directory that does not exist, a font directory without the font, and no
  // arguments at all. Each message must contain the path at fault, or the usage text.
  const Case cases[] = {
      {{"/nonexistent/captions-out"}, "/nonexistent/captions-out"},
      {{dir, "--font-dir", "/nonexistent/fonts"}, "/nonexistent/fonts/DejaVuSans-Bold.ttf"},
      {{}, "usage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ToolRun run = runTool(c.arguments, dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
  }
  // The font case was given a valid output directory, so this shows that it failed without leaving
  // a caption picture there. It also leaves only stderr.txt to delete before rmdir.
  for (const char* name : captionFiles) EXPECT_NE(access((dir + "/" + name).c_str(), F_OK), 0) << name;
  std::remove((dir + "/stderr.txt").c_str());
  rmdir(dir.c_str());
}

}  // namespace
