#pragma once
// What the build knows about itself, set by CMakeLists.txt: the project's version (kept only in
// its project() line), the build type and the installed layout.
#include <string>

extern const char* const programVersion;       // "1.0.0"
extern const char* const buildType;            // "RelWithDebInfo", "Release", "Debug", ...
extern const char* const dataFromProgram;      // the installed data folder relative to the installed
                                               // program's folder ("../share/cylindrica")
extern const char* const installedDataFolder;  // the data folder under the configured install prefix

// "Cylindrica 1.0.0 (RelWithDebInfo)": what --version prints.
std::string versionText();
