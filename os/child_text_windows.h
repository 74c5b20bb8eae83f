#pragma once
// The text a Windows child process is started with, built from this program's own: the command
// line CreateProcessW takes and its environment block.
#include <string>
#include <vector>

namespace platform {

// The system's text for an error code (GetLastError), without its final period and line end.
std::string systemMessage(unsigned long code);

// The arguments as one command line that the C runtime's splitter reads back as they are.
std::wstring commandLine(const std::vector<std::string>& arguments);

// This process's environment with `changes` (ChildSetup::environment) made, as the block
// CreateProcessW takes with CREATE_UNICODE_ENVIRONMENT: "NAME=value" strings, each ended by a
// NUL, and one NUL more. Names match without regard to case; an entry of the drive table
// ("=C:=C:\\") has its name after the leading '='.
std::wstring changedEnvironment(const std::vector<std::string>& changes);

}  // namespace platform
