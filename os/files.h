#pragma once
// Files and paths by their UTF-8 names on every system. Files are always opened in binary mode:
// on Windows a text-mode read stops at a 0x1A byte and turns CR LF into LF, so a byte count
// would no longer be the file's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

// std::fopen with a UTF-8 name; "b" is added to `mode`. Null with errno set on failure.
std::FILE* openFile(const char* path, const char* mode);

// A read-only descriptor of the file (binary, not inherited by child processes), or -1 with
// errno set.
int openForReading(const char* path);
void closeDescriptor(int fd);
// The size in bytes of the regular file behind `fd`; -1 with errno set when it cannot be read,
// -2 when the file is not a regular file.
std::int64_t regularFileSize(int fd);
// Moves the descriptor back to the start of its file; false with errno set.
bool rewindDescriptor(int fd);

// Takes this process's standard output for binary data (on Windows in binary mode): what is
// later printed to stdout goes to standard error instead (or nowhere, without one), so that no
// text mixes with the data. False with errno set when it cannot be taken.
bool claimStandardOutput();
// Writes all of `data` to the standard output taken by claimStandardOutput. False once nobody
// reads it (SIGPIPE must be ignored) or before it was taken.
bool writeClaimedOutput(const void* data, std::size_t size);

// A path from its UTF-8 name, and back: on Windows a std::string path is read in the ANSI code
// page, which holds few of the names a user may have.
std::filesystem::path pathFromUtf8(const std::string& utf8);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace platform
