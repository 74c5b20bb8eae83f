/*
 * Finds the folder that holds the data files and makes it the current directory, so that later
 * relative opens reach them. enterDataFolder() takes the ordered list from dataFolderCandidates()
 * and stops at the first folder holdsData() accepts. If none is accepted or the change fails, a
 * message box says so and exitData is returned.
 */
#include "app/data_folder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/build_info.h"
#include "gfx/programs.h"
#include "os/files.h"
#include "os/program_folder.h"
#include "show/exit_codes.h"
#include "show/globals.h"
#include "show/music.h"
#include "window/window.h"

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& path) {
  std::error_code error;
  // With the error_code overload a missing or unreadable path counts as no file instead of
  // throwing.
  return fs::is_regular_file(path, error);
}

}  // namespace

std::vector<std::string> dataFolderCandidates(const std::string& current, const std::string& programFolder) {
  std::vector<fs::path> paths{platform::pathFromUtf8(current)};
  if (!programFolder.empty()) {
    const fs::path program = platform::pathFromUtf8(programFolder);
    paths.push_back(program);
    paths.push_back(program / "data");
    paths.push_back(program / dataFromProgram);
  }
  paths.push_back(platform::pathFromUtf8(installedDataFolder));
  std::vector<std::string> folders;
  for (const fs::path& path : paths) {
    fs::path normal = path.lexically_normal();
    // Drops a trailing slash so that "a/b/" and "a/b" compare equal below; the root "/" has no
    // relative path and stays as it is.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();  // "a/b/"
    const std::string folder = platform::utf8FromPath(normal);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  return folders;
}

bool holdsData(const std::string& folder) {
  const fs::path base = platform::pathFromUtf8(folder);
  if (isFile(base / musicFile)) return true;
  for (const ProgramRow& row : programTable) {
    if (isFile(base / row.vertexFile) || isFile(base / row.fragmentFile)) return true;
  }
  for (const char* caption : captionFiles) {
    if (isFile(base / caption)) return true;
  }
  return false;
}

int enterDataFolder() {
  std::error_code error;
  const std::string current = platform::utf8FromPath(fs::current_path(error));
  const std::vector<std::string> folders = dataFolderCandidates(current, platform::programFolder());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (!holdsData(folders[i])) continue;
    // Index 0 is the current directory, as dataFolderCandidates() puts it first, so there is
    // nothing to change.
    if (i == 0) return 0;
    fs::current_path(platform::pathFromUtf8(folders[i]), error);
    // A failed change ends the search; later candidates are not tried.
    if (error) {
      const std::string text = "data: cannot change into " + folders[i] + ": " + error.message();
      platform::showMessageBox("Error", text.c_str());
      return exitData;
    }
    std::fprintf(stderr, "data: using %s\n", folders[i].c_str());
    return 0;
  }
  std::string text = std::string("Failed to load music: ") + musicFile +
                     " and the other data files are in none of these folders:";
  for (const std::string& folder : folders) text += "\n  " + folder;
  platform::showMessageBox("Error", text.c_str());
  return exitData;
}
