#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/build_info.h"
#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

TEST(DataFolder, CandidatesInOrderEachOnce) {
  const std::vector<std::string> folders = dataFolderCandidates("/home/viewer/", "/opt/cylindrica/./bin");
  ASSERT_GE(folders.size(), 4u);
  EXPECT_EQ(folders[0], "/home/viewer");
  EXPECT_EQ(folders[1], "/opt/cylindrica/bin");
  EXPECT_EQ(folders[2], "/opt/cylindrica/bin/data");
  EXPECT_EQ(folders.back(), installedDataFolder);

  // Started from its own folder: that folder is searched once, as the current directory.
  const std::vector<std::string> fromItsFolder = dataFolderCandidates("/opt/cylindrica/bin", "/opt/cylindrica/bin");
  EXPECT_EQ(fromItsFolder[0], "/opt/cylindrica/bin");
  EXPECT_EQ(fromItsFolder[1], "/opt/cylindrica/bin/data");

  // No program folder known: the current directory and the installed data folder.
  EXPECT_EQ(dataFolderCandidates("/home/viewer", ""),
            (std::vector<std::string>{"/home/viewer", installedDataFolder}));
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
