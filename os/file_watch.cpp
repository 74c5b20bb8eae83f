/*
 * Finds changed files by comparing fresh stamps with stored ones. The constructor fills stamps_ in
 * the order of paths_, and changed() relies on that shared index as it compares and updates.
 */
#include "os/file_watch.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "os/files.h"

namespace platform {

FileStamp fileStamp(const std::string& path) {
  const std::filesystem::path file = pathFromUtf8(path);
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(file, error);
  // A file that vanishes between the two queries also gets the missing-file stamp.
  if (error) return {};
  const auto size = std::filesystem::file_size(file, error);
  if (error) return {};
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch());
  return {static_cast<std::int64_t>(sinceEpoch.count()), static_cast<std::int64_t>(size)};
}

FilePoll::FilePoll(std::vector<std::string> paths, StampReader read)
    : paths_(std::move(paths)), read_(std::move(read)) {
  stamps_.reserve(paths_.size());
  for (const std::string& path : paths_) stamps_.push_back(read_(path));
}

std::vector<std::string> FilePoll::changed() {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    const FileStamp now = read_(paths_[i]);
    if (now == stamps_[i]) continue;
    // Storing the new stamp makes the next poll compare against it, so a change is reported once.
    stamps_[i] = now;
    files.push_back(paths_[i]);
  }
  return files;
}

}  // namespace platform
