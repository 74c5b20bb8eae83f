#pragma once
// Watching files by a poll of their modification times: works on every system and file system,
// at the cost of one status query per file and poll.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// What a poll compares: the last modification time (nanoseconds of the file system's clock)
// and the size in bytes. A missing or unreadable file is {0, -1}.
struct FileStamp {
  std::int64_t modified = 0;
  std::int64_t size = -1;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at the UTF-8 `path` as it stands now.
FileStamp fileStamp(const std::string& path);

// A set of files and their stamps as of the last poll.
class FilePoll {
 public:
  using StampReader = std::function<FileStamp(const std::string& path)>;
  // Takes every file's stamp now: a later poll reports what changed after this.
  explicit FilePoll(std::vector<std::string> paths, StampReader read = fileStamp);
  // The files whose stamp differs from the previous poll's, in the order given; each change is
  // reported once. A file that disappears is a change, and so is its return.
  std::vector<std::string> changed();

 private:
  std::vector<std::string> paths_;
  std::vector<FileStamp> stamps_;
  StampReader read_;
};

}  // namespace platform
