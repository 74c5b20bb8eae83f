#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char* name;
  std::vector<const char*> args;  // argv, program path first
  bool valid;
  int width;
  int height;
};

const Case cases[] = {
    {"no arguments", {"demo"}, true, 1920, 1080},
    {"1280 720", {"demo", "--res", "1280", "720"}, true, 1280, 720},
    {"given twice, the later wins", {"demo", "--res", "800", "600", "--res", "1024", "768"}, true, 1024, 768},
    {"other arguments ignored", {"demo", "--fast", "x", "--res", "640", "480", "y"}, true, 640, 480},
    {"option is case-sensitive", {"demo", "--RES", "640", "480"}, true, 1920, 1080},
    {"last argument: both missing", {"demo", "--res"}, true, 1920, 1080},
    {"last but one: height missing", {"demo", "--res", "1280"}, true, 1280, 1080},
    {"junk width", {"demo", "--res", "wide", "720"}, false, 0, 0},
    {"junk height", {"demo", "--res", "1280", "tall"}, false, 0, 0},
    {"trailing junk", {"demo", "--res", "1280px", "720"}, false, 0, 0},
    {"zero", {"demo", "--res", "0", "720"}, false, 0, 0},
    {"negative", {"demo", "--res", "1280", "-720"}, false, 0, 0},
    {"empty", {"demo", "--res", "", "720"}, false, 0, 0},
    {"beyond any screen", {"demo", "--res", "99999999999", "720"}, false, 0, 0},
};

TEST(CommandLine, TableOfArguments) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine line = parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), 1920, 1080);
    EXPECT_EQ(line.valid, c.valid);
    if (c.valid) {
      EXPECT_EQ(line.width, c.width);
      EXPECT_EQ(line.height, c.height);
      EXPECT_TRUE(line.error.empty());
    }
  }
}

TEST(CommandLine, RefusalNamesTheValue) {
  const char* args[] = {"demo", "--res", "wide", "720"};
  const CommandLine line = parseCommandLine(4, args, 1920, 1080);
  ASSERT_FALSE(line.valid);
  EXPECT_NE(line.error.find("'wide'"), std::string::npos) << line.error;
  EXPECT_NE(line.error.find("--res"), std::string::npos) << line.error;
}

}  // namespace
