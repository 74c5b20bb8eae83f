#pragma once
// The text of --help.
#include <string>

// Every option of the table but those left out of the help, one line or more each, then the keys.
std::string helpText();
