/*
 * Turns four build definitions into program-wide strings and joins two of them into the version
 * line.
 */
#include "app/build_info.h"

#if !defined(DEMO_VERSION) || !defined(DEMO_BUILD_TYPE) || !defined(DEMO_DATA_FROM_BIN) || \
    !defined(DEMO_INSTALLED_DATA)
#error "CMakeLists.txt defines the build information for this file"
#endif

const char* const programVersion = DEMO_VERSION;
const char* const buildType = DEMO_BUILD_TYPE;
const char* const dataFromProgram = DEMO_DATA_FROM_BIN;
const char* const installedDataFolder = DEMO_INSTALLED_DATA;

std::string versionText() {
  std::string text = std::string("Cylindrica ") + programVersion;
  // An empty build type drops the parentheses, leaving just the name and version.
  if (*buildType) text += std::string(" (") + buildType + ")";
  return text;
}
