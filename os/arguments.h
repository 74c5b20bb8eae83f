#pragma once
// The program's arguments in UTF-8 on every system.
#include <string>
#include <vector>

namespace platform {

// argv[0..argc) as UTF-8: on Windows split again from the wide command line (the C runtime's
// argv there is in the ANSI code page, which loses most names), elsewhere argv as it is.
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace platform
