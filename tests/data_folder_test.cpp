#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/build_info.h"
#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

// The same cases in each system's own form of a path; the Windows viewer's name is outside the
// ANSI code page, and the installed folder is the configured prefix's in either form.
struct SystemPaths {
  const char* currentWithSlash;
  const char* current;
  const char* programDotted;
  const char* program;
  const char* programData;
};
#ifdef _WIN32
constexpr SystemPaths paths{"C:\\Users\\J\xc3\xbcrgen\\", "C:\\Users\\J\xc3\xbcrgen", "D:\\Cylindrica\\.\\bin",
                            "D:\\Cylindrica\\bin", "D:\\Cylindrica\\bin\\data"};
#else
constexpr SystemPaths paths{"/home/viewer/", "/home/viewer", "/opt/cylindrica/./bin", "/opt/cylindrica/bin",
                            "/opt/cylindrica/bin/data"};
#endif
const std::string installed = fs::path(installedDataFolder).lexically_normal().string();

TEST(DataFolder, CandidatesInOrderEachOnce) {
  const std::vector<std::string> folders = dataFolderCandidates(paths.currentWithSlash, paths.programDotted);
  ASSERT_GE(folders.size(), 4u);
  EXPECT_EQ(folders[0], paths.current);
  EXPECT_EQ(folders[1], paths.program);
  EXPECT_EQ(folders[2], paths.programData);
  EXPECT_EQ(folders.back(), installed);

  // Started from its own folder: that folder is searched once, as the current directory.
  const std::vector<std::string> fromItsFolder = dataFolderCandidates(paths.program, paths.program);
  EXPECT_EQ(fromItsFolder[0], paths.program);
  EXPECT_EQ(fromItsFolder[1], paths.programData);

  // No program folder known: the current directory and the installed data folder.
  EXPECT_EQ(dataFolderCandidates(paths.current, ""), (std::vector<std::string>{paths.current, installed}));
}

// Any data file makes a data folder, so that a data folder missing its music reports the missing
// music rather than playing another folder's.
TEST(DataFolder, AnyDataFileMakesADataFolder) {
  const struct {
    const char* name;
    const char* file;  // made inside a fresh folder; "" for none
    bool holds;
  } cases[] = {
      {"empty", "", false},
      {"the music alone", "mzk.mp3", true},
      {"a shader alone", "post_city.frag", true},
      {"a caption alone", "Texts/txt-L7Normal255HCreators.png", true},
      {"other files", "notes.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = scratchPath(std::string("data-") + c.name);
    fs::create_directories(folder);
    if (*c.file) {
      fs::create_directories((folder / c.file).parent_path());
      writeScratchFile((fs::path(std::string("data-") + c.name) / c.file).string(), "x");
    }
    EXPECT_EQ(holdsData(folder.string()), c.holds);
  }
  const fs::path folderNamedLikeTheMusic = scratchPath("data-dir/mzk.mp3");
  fs::create_directories(folderNamedLikeTheMusic);
  EXPECT_FALSE(holdsData(folderNamedLikeTheMusic.parent_path().string()));
}

}  // namespace
