#pragma once
// A file that lives in memory (memfd) and has a name the code under test opens as it opens
// any file (/proc/self/fd/N): each input replaces its contents.
#include <cstddef>
#include <cstdint>
#include <string>

class MemoryFile {
 public:
  explicit MemoryFile(const char* name);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  void replace(const std::uint8_t* data, std::size_t size);  // aborts when it cannot write
  const char* path() const { return path_.c_str(); }

 private:
  int fd_ = -1;
  std::string path_;
};
