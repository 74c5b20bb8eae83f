#pragma once
// Files that GPU tests write for themselves (shader sources, pictures), kept under the build
// directory in a folder per test executable and process.
#include <string>
#include <string_view>

// A path for `name` inside this process's scratch folder (created on first use).
std::string scratchPath(std::string_view name);
// Writes `bytes` exactly (binary mode) to scratchPath(name) and returns that path.
std::string writeScratchFile(std::string_view name, std::string_view bytes);
