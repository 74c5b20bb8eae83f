#pragma once
// The process environment on every system.

namespace platform {

// Sets `name` to `value`; with `overwrite` false a value already set is kept. False on failure.
bool setEnvironment(const char* name, const char* value, bool overwrite);

}  // namespace platform
