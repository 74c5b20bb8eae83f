#pragma once
// Where the running program's file is.
#include <string>

namespace platform {

// The absolute path of the folder that holds the program's executable (links resolved), without
// a trailing separator; "" when the system does not say.
std::string programFolder();
// The absolute path of the program's executable itself (links resolved); "" when the system
// does not say.
std::string programPath();

}  // namespace platform
