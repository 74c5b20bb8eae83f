/*
 * Keeps test files in a folder named by process id, so that test programs running at once do not
 * overwrite one another's files.
 */
#include "support/scratch_files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Created on first use, removed with everything in it when the process exits.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder()
      : path(std::filesystem::path(DEMO_BINARY_DIR) / "test-scratch" /
             ("gpu-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    // With an error code, a file that cannot be removed does not throw out of the destructor at
    // exit.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

std::string scratchPath(std::string_view name) {
  // Built by the first call, so a process that asks for no path makes no folder.
  static const ScratchFolder folder;
  return (folder.path / name).string();
}

std::string writeScratchFile(std::string_view name, std::string_view bytes) {
  const std::string path = scratchPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}
