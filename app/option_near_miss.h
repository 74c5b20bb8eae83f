#pragma once
// "Did you mean": the option an unknown "--name" was most likely meant to be.
#include <string_view>

#include "app/option_table.h"

// The row of the option that `name` ("--captur") was most likely meant to be, or null.
const Option* nearMiss(std::string_view name);
