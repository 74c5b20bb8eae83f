/*
 * Feeds argument lists to parseCommandLine and checks the fields, warnings and refusal texts of
 * the line it returns. The tables hold one argument list a row with its expected outcome, and a
 * loop parses each row afresh with 1920 x 1080 as the default screen size, so rows share no state.
 * Options that parse well alone but clash with others are judged afterwards, by captureOnlyOption,
 * viewerOnlyOption and notWithStillOption on the parsed line. The help text is searched for exact
 * entries, and startPosition is checked for turning a beat into a byte position.
 */
#include "app/option_parse.h"

#include <gtest/gtest.h>

#include "app/option_help.h"
#include "app/option_table.h"
#include "capture/capture_format.h"
#include "capture/capture_options.h"
#include "show/music.h"

#include <string>
#include <vector>

namespace {

// A row for --res alone. Width and height are compared only when valid is true, so the refused
// rows carry 0, 0 as filler and say nothing about what the parse leaves in those fields.
struct Case {
  const char* name;
  std::vector<const char*> args;  // argv, program path first
  bool valid;
  int width;
  int height;
};

// A --res cut off by the end of the arguments is not refused: each missing number keeps its
// default, so "--res 1280" gives 1280 x 1080. A value that is there but is not a whole number in
// range refuses the line, and so does any attached form, because --res needs two separate
// arguments.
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
    {"one argument WxH", {"demo", "--res", "1280x720"}, false, 0, 0},
    {"attached WxH", {"demo", "--res=1280x720"}, false, 0, 0},
    {"attached width, height after", {"demo", "--res=1280", "720"}, false, 0, 0},
};

TEST(CommandLine, TableOfArguments) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The vector holds no null after its last argument, unlike the argv of main, so the count is
    // the only bound the parse has; reading args[argc] would run past the storage.
    const CommandLine line = parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), 1920, 1080);
    EXPECT_EQ(line.valid, c.valid);
    if (c.valid) {
      EXPECT_EQ(line.width, c.width);
      EXPECT_EQ(line.height, c.height);
      // A valid line must carry no refusal text; valid and error have to agree in both directions.
      EXPECT_TRUE(line.error.empty());
    }
  }
}

// The value is searched for with its quotes, so the message has to show it as typed and not merely
// contain the word.
TEST(CommandLine, RefusalNamesTheValue) {
  const char* args[] = {"demo", "--res", "wide", "720"};
  const CommandLine line = parseCommandLine(4, args, 1920, 1080);
  ASSERT_FALSE(line.valid);
  EXPECT_NE(line.error.find("'wide'"), std::string::npos) << line.error;
  EXPECT_NE(line.error.find("--res"), std::string::npos) << line.error;
}

// A row for the options that set one field or flag. For a refused row only valid and help count;
// the remaining columns are filler that repeats the defaults.
struct OptionCase {
  const char* name;
  std::vector<const char*> args;
  bool valid;
  std::string captureFile;
  int fps;
  bool windowed;
  bool vsync;
  double startBeat;
  // Compared for refused rows as well: "--fps 0 --help" is invalid and still has to report help.
  bool help;
  // How many warnings are expected, not their wording. "--foo x --capture a.mp4 --bar" gives 2:
  // the two unknown options count, while the stray x and the file name do not.
  std::size_t warnings;
};

// Repeated options show that the later one wins: "--fps 1 --fps 240" takes both limits and ends at
// 240. A separate value that looks like an option ("--capture --windowed") is refused, yet
// "-o.mp4" is taken, and so is "--x.mp4" once attached with =. Only the first = splits name from
// value, so "--capture=a=b.mp4" keeps "a=b.mp4".
const OptionCase optionCases[] = {
    {"defaults", {"demo"}, true, "", 60, false, false, 0.0, false, 0},
    {"capture at 30 fps", {"demo", "--capture", "out.mp4", "--fps", "30"}, true, "out.mp4", 30, false, false, 0.0,
     false, 0},
    {"fps limits", {"demo", "--fps", "1", "--fps", "240"}, true, "", 240, false, false, 0.0, false, 0},
    {"file name starting with a dash", {"demo", "--capture", "-o.mp4"}, true, "-o.mp4", 60, false, false, 0.0, false,
     0},
    {"flags", {"demo", "--windowed", "--vsync"}, true, "", 60, true, true, 0.0, false, 0},
    {"start, whole", {"demo", "--start", "300", "--res", "320", "180"}, true, "", 60, false, false, 300.0, false, 0},
    {"start, fraction", {"demo", "--start", "100.5"}, true, "", 60, false, false, 100.5, false, 0},
    {"start, leading point", {"demo", "--start", ".25"}, true, "", 60, false, false, 0.25, false, 0},
    {"start zero", {"demo", "--start", "0"}, true, "", 60, false, false, 0.0, false, 0},
    {"help", {"demo", "--res", "640", "480", "--help"}, true, "", 60, false, false, 0.0, true, 0},
    {"help wins over a bad value", {"demo", "--fps", "0", "--help"}, false, "", 60, false, false, 0.0, true, 0},
    {"unknown options warned, values of known ones not", {"demo", "--foo", "x", "--capture", "a.mp4", "--bar"}, true,
     "a.mp4", 60, false, false, 0.0, false, 2},
    {"program path is not an option", {"--odd-name", "--vsync"}, true, "", 60, false, true, 0.0, false, 0},
    {"capture missing", {"demo", "--capture"}, false, "", 60, false, false, 0.0, false, 0},
    {"capture empty", {"demo", "--capture", ""}, false, "", 60, false, false, 0.0, false, 0},
    {"capture followed by an option", {"demo", "--capture", "--windowed"}, false, "", 60, false, false, 0.0, false, 0},
    {"fps zero", {"demo", "--fps", "0"}, false, "", 60, false, false, 0.0, false, 0},
    {"fps too high", {"demo", "--fps", "241"}, false, "", 60, false, false, 0.0, false, 0},
    {"fps with unit", {"demo", "--fps", "30fps"}, false, "", 60, false, false, 0.0, false, 0},
    {"fps fraction", {"demo", "--fps", "29.97"}, false, "", 60, false, false, 0.0, false, 0},
    {"fps missing", {"demo", "--fps"}, false, "", 60, false, false, 0.0, false, 0},
    {"start negative", {"demo", "--start", "-1"}, false, "", 60, false, false, 0.0, false, 0},
    {"start exponent", {"demo", "--start", "1e2"}, false, "", 60, false, false, 0.0, false, 0},
    {"start nan", {"demo", "--start", "nan"}, false, "", 60, false, false, 0.0, false, 0},
    {"start inf", {"demo", "--start", "inf"}, false, "", 60, false, false, 0.0, false, 0},
    {"start two points", {"demo", "--start", "1.2.3"}, false, "", 60, false, false, 0.0, false, 0},
    {"start point alone", {"demo", "--start", "."}, false, "", 60, false, false, 0.0, false, 0},
    {"start empty", {"demo", "--start", ""}, false, "", 60, false, false, 0.0, false, 0},
    {"start beyond any position", {"demo", "--start", "2000000000"}, false, "", 60, false, false, 0.0, false, 0},
    {"start missing", {"demo", "--start"}, false, "", 60, false, false, 0.0, false, 0},
    {"values attached with =", {"demo", "--start=296", "--capture=x.mp4", "--fps=30"}, true, "x.mp4", 30, false,
     false, 296.0, false, 0},
    {"attached and separate mixed, the later wins", {"demo", "--fps=30", "--fps", "24"}, true, "", 24, false, false,
     0.0, false, 0},
    {"attached file name may start with dashes", {"demo", "--capture=--x.mp4"}, true, "--x.mp4", 60, false, false,
     0.0, false, 0},
    {"attached value keeps its own =", {"demo", "--capture=a=b.mp4"}, true, "a=b.mp4", 60, false, false, 0.0, false,
     0},
    {"-h", {"demo", "-h"}, true, "", 60, false, false, 0.0, true, 0},
    {"-h wins over a near miss", {"demo", "--captur", "x.mp4", "-h"}, false, "", 60, false, false, 0.0, true, 0},
    {"far from every option: warned", {"demo", "--fullscreen", "--", "--ca", "--speed"}, true, "", 60, false, false,
     0.0, false, 4},
    {"single dash ignored", {"demo", "-windowed", "-v"}, true, "", 60, false, false, 0.0, false, 0},
    {"attached empty capture", {"demo", "--capture="}, false, "", 60, false, false, 0.0, false, 0},
    {"attached empty fps", {"demo", "--fps="}, false, "", 60, false, false, 0.0, false, 0},
    {"attached junk start", {"demo", "--start=soon"}, false, "", 60, false, false, 0.0, false, 0},
    {"flag given a value", {"demo", "--windowed=yes"}, false, "", 60, false, false, 0.0, false, 0},
    {"near miss", {"demo", "--captur", "x.mp4"}, false, "", 60, false, false, 0.0, false, 0},
};

TEST(CommandLine, TableOfOptions) {
  for (const OptionCase& c : optionCases) {
    SCOPED_TRACE(c.name);
    const CommandLine line = parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), 1920, 1080);
    EXPECT_EQ(line.valid, c.valid) << line.error;
    // Has to come before the early continue below, or the rows where help accompanies a refusal
    // would never be checked for it.
    EXPECT_EQ(line.help, c.help);
    if (!c.valid) {
      EXPECT_FALSE(line.error.empty());
      continue;
    }
    EXPECT_EQ(line.captureFile, c.captureFile);
    EXPECT_EQ(line.fps, c.fps);
    EXPECT_EQ(line.windowed, c.windowed);
    EXPECT_EQ(line.vsync, c.vsync);
    // Exact comparison of doubles works here because the beats of the valid rows (300, 100.5,
    // 0.25, 296) have exact binary forms, and parsing must not disturb them.
    EXPECT_EQ(line.startBeat, c.startBeat);
    EXPECT_EQ(line.warnings.size(), c.warnings);
  }
}

// Covers the range and spelling rules of --crf, --preset and --supersample. Preset names are
// case-sensitive ("Fast" is refused), and whole numbers may have leading zeros ("00" is 0) but no
// fraction or unit. The parse takes a crf up to 63 without looking at the kind of file being
// captured.
TEST(CommandLine, EncoderOptions) {
  const struct {
    std::vector<const char*> args;
    bool valid;
    // -1 means not given. It lies outside the accepted range, which starts at 0, so a typed "--crf
    // 0" stays distinguishable from no --crf at all.
    int crf;
    const char* preset;
    int supersample;
  } cases[] = {
      {{"demo"}, true, -1, "", 1},
      {{"demo", "--crf", "0", "--preset", "slow", "--supersample", "2"}, true, 0, "slow", 2},
      {{"demo", "--crf=63", "--preset=ultrafast", "--supersample=4"}, true, 63, "ultrafast", 4},
      {{"demo", "--crf", "51", "--supersample", "1", "--preset", "veryslow"}, true, 51, "veryslow", 1},
      {{"demo", "--crf", "64"}, false, 0, "", 0},
      {{"demo", "--crf", "-1"}, false, 0, "", 0},
      {{"demo", "--crf", "18.5"}, false, 0, "", 0},
      {{"demo", "--crf", "00"}, true, 0, "", 1},
      {{"demo", "--crf"}, false, 0, "", 0},
      {{"demo", "--preset", "placebo"}, false, 0, "", 0},
      {{"demo", "--preset", "Fast"}, false, 0, "", 0},
      {{"demo", "--preset", ""}, false, 0, "", 0},
      {{"demo", "--preset"}, false, 0, "", 0},
      {{"demo", "--supersample", "0"}, false, 0, "", 0},
      {{"demo", "--supersample", "5"}, false, 0, "", 0},
      {{"demo", "--supersample", "2x"}, false, 0, "", 0},
  };
  for (const auto& c : cases) {
    std::string text;
    // The rows have no name, so the joined arguments identify the failing one.
    for (const char* arg : c.args) text += std::string(arg) + " ";
    SCOPED_TRACE(text);
    const CommandLine line = parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), 1920, 1080);
    EXPECT_EQ(line.valid, c.valid) << line.error;
    if (!c.valid) continue;
    EXPECT_EQ(line.crf, c.crf);
    EXPECT_EQ(line.preset, c.preset);
    EXPECT_EQ(line.supersample, c.supersample);
  }
}

// Without --renderers the field stays 0, a value that cannot be typed since 0 is refused. Without
// --share the line holds share 0 of 1, the same as typing "0/1".
TEST(CommandLine, RenderersAndShare) {
  const struct {
    std::vector<const char*> args;
    bool valid;
    int renderers;
    // Counted from 0, so it must stay below shares: "3/4" is the last share of four, and "2/2" is
    // refused.
    int share;
    // From 1 to 4: "1/0" and "1/5" are refused at either end.
    int shares;
  } cases[] = {
      {{"demo"}, true, 0, 0, 1},
      {{"demo", "--renderers", "1"}, true, 1, 0, 1},
      {{"demo", "--renderers=4", "--share", "3/4"}, true, 4, 3, 4},
      {{"demo", "--share", "0/1"}, true, 0, 0, 1},
      {{"demo", "--share=1/2"}, true, 0, 1, 2},
      {{"demo", "--renderers", "0"}, false, 0, 0, 0},
      {{"demo", "--renderers", "5"}, false, 0, 0, 0},
      {{"demo", "--renderers"}, false, 0, 0, 0},
      {{"demo", "--share", "2/2"}, false, 0, 0, 0},
      {{"demo", "--share", "1/5"}, false, 0, 0, 0},
      {{"demo", "--share", "1/0"}, false, 0, 0, 0},
      {{"demo", "--share", "1"}, false, 0, 0, 0},
      {{"demo", "--share", "/2"}, false, 0, 0, 0},
      {{"demo", "--share", "1/2/3"}, false, 0, 0, 0},
      {{"demo", "--share", "-1/2"}, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::string text;
    for (const char* arg : c.args) text += std::string(arg) + " ";
    SCOPED_TRACE(text);
    const CommandLine line = parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), 1920, 1080);
    EXPECT_EQ(line.valid, c.valid) << line.error;
    if (!c.valid) {
      // rfind with position 0 can match only at the start, which makes this a prefix test. It
      // relies on each refused row having the faulty option as its first argument after the
      // program path, with the value separate; an attached "--share=2/2" would bring its value
      // into the prefix.
      EXPECT_EQ(line.error.rfind(c.args[1], 0), 0u) << line.error;
      continue;
    }
    EXPECT_EQ(line.renderers, c.renderers);
    EXPECT_EQ(line.share, c.share);
    EXPECT_EQ(line.shares, c.shares);
  }
}

// A refusal starts with the bare option name and a colon, even when the value was attached:
// "--supersample=8" yields "--supersample: " and then '8' in quotes. Where no value follows, the
// word "missing" takes the place of the quoted value.
TEST(CommandLine, RefusalsNameTheOptionAndTheValue) {
  const struct {
    std::vector<const char*> args;
    const char* option;
    const char* value;
  } cases[] = {
      {{"demo", "--fps", "30fps"}, "--fps", "'30fps'"},
      {{"demo", "--start", "-1"}, "--start", "'-1'"},
      {{"demo", "--capture", "--windowed"}, "--capture", "'--windowed'"},
      {{"demo", "--fps"}, "--fps", "missing"},
      {{"demo", "--crf", "64"}, "--crf", "'64'"},
      {{"demo", "--preset", "placebo"}, "--preset", "'placebo'"},
      {{"demo", "--supersample=8"}, "--supersample", "'8'"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), 1920, 1080);
    ASSERT_FALSE(line.valid);
    EXPECT_EQ(line.error.rfind(std::string(c.option) + ": ", 0), 0u) << line.error;
    EXPECT_NE(line.error.find(c.value), std::string::npos) << line.error;
  }
}

// The end must lie strictly after the start, so "--start 280 --end 280" is refused, and so is
// "--end 0" against the default start of 0. That comparison needs both final values: "--end 96
// --start=100.00001" is refused although the end comes first. The message prints the start without
// padding or loss, as 280 and as 100.00001.
TEST(CommandLine, EndBeat) {
  const struct {
    std::vector<const char*> args;
    bool valid;
    double start;
    double end;
    const char* error;  // the refusal, or null
  } cases[] = {
      {{"demo"}, true, 0.0, noEndBeat, nullptr},
      {{"demo", "--start", "280", "--end", "284"}, true, 280.0, 284.0, nullptr},
      {{"demo", "--end=290.125", "--start", "280"}, true, 280.0, 290.125, nullptr},  // order is free
      {{"demo", "--end", "1000"}, true, 0.0, 1000.0, nullptr},  // past the end: the timeline ends
      {{"demo", "--end", "0.0104"}, true, 0.0, 0.0104, nullptr},
      {{"demo", "--start", "280", "--end", "280"}, false, 0, 0, "--end: '280' is not after the start (--start 280)"},
      {{"demo", "--end", "96", "--start=100.00001"}, false, 0, 0,
       "--end: '96' is not after the start (--start 100.00001)"},
      {{"demo", "--end", "0"}, false, 0, 0, "--end: '0' is not after the start (--start 0)"},
      {{"demo", "--end", "-5"}, false, 0, 0, "--end: '-5' is not a beat (a number from 0 on, such as 96 or 100.5)"},
      {{"demo", "--end", "soon"}, false, 0, 0, "--end: 'soon' is not a beat (a number from 0 on, such as 96 or 100.5)"},
      {{"demo", "--end", "1e2"}, false, 0, 0, "--end: '1e2' is not a beat (a number from 0 on, such as 96 or 100.5)"},
      {{"demo", "--end"}, false, 0, 0, "--end: missing a beat (a number from 0 on, such as 96 or 100.5)"},
      {{"demo", "--edn", "5"}, false, 0, 0, "--edn: unknown option; did you mean --end?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const CommandLine line = parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), 1920, 1080);
    EXPECT_EQ(line.valid, c.valid);
    if (c.valid) {
      EXPECT_EQ(line.startBeat, c.start);
      // noEndBeat is compared with ==, so it has to be a value that equals itself; NaN would fail
      // the rows without --end.
      EXPECT_EQ(line.endBeat, c.end);
    } else {
      // Only refused rows get here, so each of them must have a text: a std::string cannot be
      // compared with a null pointer.
      EXPECT_EQ(line.error, c.error);
    }
  }
}

// An unknown option near a known one is refused, naming what was typed and what was meant; the
// walk stops there. Far ones stay warnings (the table above).
TEST(CommandLine, NearMissesAreRefusedWithASuggestion) {
  // "--cap" is close enough to earn a suggestion by its first letters, while the shorter "--ca" in
  // the options table only gets a warning. Upper case counts as a near miss too ("--Windowed"),
  // not as the option itself.
  const struct {
    const char* typed;
    const char* meant;
  } cases[] = {
      {"--captur", "--capture"},   // a letter short
      {"--captrue", "--capture"},  // two letters swapped
      {"--window", "--windowed"},  // the first letters
      {"--cap", "--capture"},
      {"--windowd", "--windowed"},
      {"--vsnyc", "--vsync"},
      {"--strat=296", "--start"},  // the name before = is what counts
      {"--fsp", "--fps"},
      {"--rez", "--res"},
      {"--hlep", "--help"},
      {"--verison", "--version"},
      {"--Windowed", "--windowed"},
  };
  for (const auto& c : cases) {
    // A valid --res stands in front to show that options already accepted do not soften the
    // refusal. The count of 6 passed below has to match this array.
    const char* args[] = {"demo", "--res", "640", "480", c.typed, "x.mp4"};
    const CommandLine line = parseCommandLine(6, args, 1920, 1080);
    ASSERT_FALSE(line.valid) << c.typed;
    std::string typed = c.typed;
    // The message names the option without its value: "--strat=296" becomes "--strat". Without an
    // = find returns npos, and substr then keeps the whole string.
    typed = typed.substr(0, typed.find('='));
    EXPECT_EQ(line.error, typed + ": unknown option; did you mean " + c.meant + "?");
    // A near miss is reported once, as the error, and not as an ignored option as well.
    EXPECT_TRUE(line.warnings.empty()) << c.typed;
  }
}

// When the single argument holds both numbers the hint repeats them as two, whether the x is small
// or capital. "--res=1280" holds only a width, so its hint falls back to the letters W H.
TEST(CommandLine, ResInOneArgumentGetsTheTwoArgumentHint) {
  const struct {
    std::vector<const char*> args;
    const char* hint;
  } cases[] = {
      {{"demo", "--res", "1280x720"}, "use --res 1280 720"},
      {{"demo", "--res", "1920X1080", "--windowed"}, "use --res 1920 1080"},
      {{"demo", "--res=1280x720"}, "use --res 1280 720"},
      {{"demo", "--res=1280", "720"}, "use --res W H"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), 1920, 1080);
    ASSERT_FALSE(line.valid);
    EXPECT_EQ(line.error.rfind("--res", 0), 0u) << line.error;
    // Compares the end of the message with the hint. The message must be at least as long as the
    // hint: otherwise the subtraction wraps round and substr throws instead of reporting a
    // mismatch.
    EXPECT_EQ(line.error.substr(line.error.size() - std::string(c.hint).size()), c.hint) << line.error;
  }
}

// --version is noticed although "--fps 0" before it is a bad value, so a refusal must not keep the
// parse from seeing it. Given together with -h, both flags are set and neither hides the other.
TEST(CommandLine, VersionAnywhereHelpFirst) {
  const char* version[] = {"demo", "--fps", "0", "--version"};
  const CommandLine line = parseCommandLine(4, version, 1920, 1080);
  EXPECT_TRUE(line.version);
  EXPECT_FALSE(line.help);
  const char* both[] = {"demo", "--version", "-h"};
  const CommandLine helpToo = parseCommandLine(3, both, 1920, 1080);
  EXPECT_TRUE(helpToo.version);
  EXPECT_TRUE(helpToo.help);
}

TEST(CommandLine, UnknownOptionWarning) {
  const char* args[] = {"demo", "--fullscreen", "--res", "640", "480"};
  const CommandLine line = parseCommandLine(5, args, 1920, 1080);
  // An ASSERT, because the next line reads warnings[0], which does not exist in an empty list.
  ASSERT_EQ(line.warnings.size(), 1u);
  EXPECT_EQ(line.warnings[0], "warning: ignoring unknown option --fullscreen");
}

TEST(CommandLine, HelpListsEveryOptionOnItsOwnLineAndTheKeys) {
  const std::string help = helpText();
  for (const char* option : {"--res", "--windowed", "--vsync", "--start", "--still", "--capture", "--fps", "--end",
                             "--crf", "--preset", "--supersample", "--renderers", "--share", "--help", "--version"}) {
    // The line break and two spaces in front pin the match to the start of an entry; --capture,
    // for example, also occurs inside the text of other options. The space behind keeps a longer
    // name from matching.
    EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
  for (const char* key : {"Escape", "Left", "Up", "Right", "Down", "Alt+Enter", "Alt+F4"}) EXPECT_NE(help.find(key), std::string::npos) << key;
  EXPECT_EQ(help.find("--print-plan"), std::string::npos);  // a request of tools, not in the help
}

// Each whole-number option takes its limits, lands in its own field, and a refusal names the limits.
TEST(CommandLine, WholeNumberLimitsPerOption) {
  const struct {
    const char* option;
    // Pointers to members of CommandLine convert to this type, so a single table can address the
    // fields of both types.
    int ProgramLine::*field;
    int min;
    int max;
  } cases[] = {
      {"--fps", &CommandLine::fps, 1, maxFps},
      {"--crf", &CommandLine::crf, 0, maxCrf},
      {"--supersample", &CommandLine::supersample, 1, maxSupersample},
      {"--renderers", &CommandLine::renderers, 1, maxRenderers},
      {"--res", &CommandLine::width, 1, maxScreenSize},
      {"--print-plan", &ProgramLine::planSegments, 1, maxPlanSegments},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    // The wording every refusal has to contain, for --fps "from 1 to 240".
    const std::string limits = "from " + std::to_string(c.min) + " to " + std::to_string(c.max);
    // Both limits belong to the range. For --res one number is enough, as the missing height keeps
    // its default and only the width is read back.
    for (const int value : {c.min, c.max}) {
      const std::string text = std::to_string(value);
      // args points into text, so text must live until the parse has returned; a temporary inside
      // the array would leave a dangling pointer.
      const char* args[] = {"demo", c.option, text.c_str()};
      const ProgramLine line = parseCommandLine(3, args, 1920, 1080);
      EXPECT_TRUE(line.valid) << line.error;
      EXPECT_EQ(line.*c.field, value);
    }
    // One step outside on each side. For --crf the lower value is "-1", which must be read as a
    // number out of range and not as another option or a missing value. A maximum equal to the
    // largest int would overflow in c.max + 1.
    for (const int value : {c.min - 1, c.max + 1}) {
      const std::string text = std::to_string(value);
      const char* args[] = {"demo", c.option, text.c_str()};
      const CommandLine line = parseCommandLine(3, args, 1920, 1080);
      EXPECT_FALSE(line.valid);
      EXPECT_NE(line.error.find(limits), std::string::npos) << line.error;
    }
  }
}

// The entries whose text shows limits, defaults or the preset names, wrapped as they were.
TEST(CommandLine, HelpEntriesShowLimitsDefaultsAndPresets) {
  // Limits and defaults are spelled out here as literals, while the test above takes the limits
  // from the constants, so the two check the help and the parse independently. Line breaks and the
  // indent of continued lines are part of the match: rewording or rewrapping an entry means
  // editing it here too.
  const std::string help = helpText();
  for (const char* entry : {
           "  --res W H         screen size in pixels (default 1920 1080)\n",
           "  --start BEAT      start at this beat, 0 to 304, fractions allowed (default 0)\n",
           "  --fps N           frames a second of --capture, 1 to 240 (default 60)\n",
           "  --crf N           constant quality of --capture, lower is better: H.264 0 to 51 (default 18),\n"
           "                    VP9 0 to 63 (default 24)\n",
           "  --preset NAME     encoder speed of --capture: ultrafast, superfast, veryfast (default), faster,\n"
           "                    fast, medium, slow, slower, veryslow\n",
           "  --supersample N   draw --capture at N times --res and scale it down, 1 to 4 (default 1)\n",
           "  --renderers N     processes that draw --capture, each every Nth frame, 1 to 4 (default 2 on a\n"
           "                    machine of two or more cores, else 1); the frames are the same\n",
           "  --share I/N       with --capture -: draw only every Nth frame from the Ith, 0 <= I < N <= 4\n",
       }) {
    EXPECT_NE(help.find(entry), std::string::npos) << entry;
  }
}

TEST(CommandLine, EveryPresetNameIsTakenAndListedInTheRefusal) {
  // Runs over the program's own list, so a new preset is tried without a change here. The refusal
  // below is a literal with nine names, in list order with "or" before the last, and has to be
  // extended by hand.
  for (const char* preset : encoderPresets) {
    const char* args[] = {"demo", "--preset", preset};
    EXPECT_EQ(parseCommandLine(3, args, 1920, 1080).preset, preset);
  }
  const char* args[] = {"demo", "--preset=placebo"};
  EXPECT_EQ(parseCommandLine(2, args, 1920, 1080).error,
            "--preset: 'placebo' is not a preset (ultrafast, superfast, veryfast, faster, fast, medium, slow, slower "
            "or veryslow)");
}

// Without --capture, the first capture-only option not at its default, in the order of the help.
TEST(CommandLine, CaptureOnlyOption) {
  // The option reported follows the help, not the command line: "--share 1/2 --renderers 2
  // --supersample 2 --preset slow" gives --preset. An option counts once its field differs from
  // the not-given value, so "--crf 18" and "--renderers 1" are reported (not given is -1 and 0),
  // whereas "--supersample 1" and "--share 0/1" leave no trace. --fps and --end are not reported.
  const struct {
    std::vector<const char*> args;
    const char* option;  // or null
  } cases[] = {
      {{"demo", "--fps", "30", "--end", "5", "--start", "1"}, nullptr},
      {{"demo", "--supersample", "1", "--share", "0/1"}, nullptr},  // the defaults
      {{"demo", "--crf", "18"}, "--crf"},
      {{"demo", "--preset", "slow"}, "--preset"},
      {{"demo", "--supersample", "2"}, "--supersample"},
      {{"demo", "--renderers", "1"}, "--renderers"},
      {{"demo", "--share", "1/2"}, "--share"},
      {{"demo", "--share", "1/2", "--renderers", "2", "--supersample", "2", "--preset", "slow"}, "--preset"},
      {{"demo", "--share", "1/2", "--crf", "0"}, "--crf"},
      {{"demo", "--share", "1/2", "--crf", "0", "--capture", "x.mp4"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const ProgramLine line = parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), 1920, 1080);
    ASSERT_TRUE(line.valid) << line.error;
    const char* option = captureOnlyOption(line);
    // EXPECT_STREQ compares the characters and treats two null pointers as equal, which the rows
    // without a reported option need; EXPECT_EQ would compare addresses.
    EXPECT_STREQ(option, c.option);
  }
}

// The parse of ARGS. Where ERROR is given it must be the refusal, word for word: one that ends
// in "not " or "missing " goes on with EXPECTED, what the option takes. True when it was valid.
bool parsedAsExpected(const std::vector<const char*>& args, const std::string& error, const std::string& expected,
                      ProgramLine* line) {
  *line = parseCommandLine(static_cast<int>(args.size()), args.data(), 1920, 1080);
  // Set after the parse so that it can show the actual refusal. It ends with this function, so
  // checks made later by the caller do not carry it.
  SCOPED_TRACE(line->error);
  EXPECT_EQ(line->valid, error.empty());
  if (!line->valid) {
    // || binds tighter than ?:, so either ending selects the longer text. "--loop: missing " is
    // completed with the range description, while "--watch: takes no value ('--watch=yes')" is
    // compared as it stands. A valid row that gets refused is compared with "" and so prints the
    // unexpected message.
    EXPECT_EQ(line->error, error.ends_with("not ") || error.ends_with("missing ") ? error + expected : error);
  }
  // The actual outcome, not the expected one: the caller goes on to the fields only if the parse
  // really filled them.
  return line->valid;
}

// --watch and --loop A B: what they set, their refusals word for word, and the viewer-only check.
TEST(CommandLine, WatchAndLoop) {
  // A loop needs A < B <= 304, so "200 200" and "300 305" are refused while "300 304" passes. Both
  // numbers appear in one pair of quotes, whichever is at fault. Unlike --res, a --loop with one
  // number or none is refused as missing.
  const std::string expected = "a range of beats (A B, 0 <= A < B <= 304, fractions allowed, such as 200 204)";
  const struct {
    std::vector<const char*> args;
    const char* error;  // "" when valid
    bool watch;
    double loopStart;
    double loopEnd;
    // Combining a viewer option with --capture still parses as valid; the clash shows only here.
    // Without --capture the result is null.
    const char* viewerOnly;  // viewerOnlyOption, or null
  } cases[] = {
      {{"demo"}, "", false, 0.0, 0.0, nullptr},
      {{"demo", "--watch"}, "", true, 0.0, 0.0, nullptr},
      {{"demo", "--loop", "200", "204", "--watch"}, "", true, 200.0, 204.0, nullptr},
      {{"demo", "--loop", "0", ".5"}, "", false, 0.0, 0.5, nullptr},
      {{"demo", "--loop", "300", "304"}, "", false, 300.0, 304.0, nullptr},
      {{"demo", "--loop", "1", "2", "--loop", "3", "4"}, "", false, 3.0, 4.0, nullptr},
      {{"demo", "--watch", "--capture", "x.mp4"}, "", true, 0.0, 0.0, "--watch"},
      {{"demo", "--capture", "x.mp4", "--loop", "8", "16"}, "", false, 8.0, 16.0, "--loop"},
      {{"demo", "--loop", "204", "200"}, "--loop: '204 200' is not ", false, 0, 0, nullptr},
      {{"demo", "--loop", "200", "200"}, "--loop: '200 200' is not ", false, 0, 0, nullptr},
      {{"demo", "--loop", "300", "305"}, "--loop: '300 305' is not ", false, 0, 0, nullptr},
      {{"demo", "--loop", "-4", "8"}, "--loop: '-4 8' is not ", false, 0, 0, nullptr},
      {{"demo", "--loop", "soon", "8"}, "--loop: 'soon 8' is not ", false, 0, 0, nullptr},
      {{"demo", "--loop", "8"}, "--loop: missing ", false, 0, 0, nullptr},
      {{"demo", "--loop"}, "--loop: missing ", false, 0, 0, nullptr},
      {{"demo", "--loop=8", "16"}, "--loop=8: A and B are two arguments; use --loop A B", false, 0, 0, nullptr},
      {{"demo", "--watch=yes"}, "--watch: takes no value ('--watch=yes')", false, 0, 0, nullptr},
      {{"demo", "--wacth"}, "--wacth: unknown option; did you mean --watch?", false, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    // A new line for each row, so values from an earlier row cannot satisfy a later one.
    ProgramLine line;
    if (!parsedAsExpected(c.args, c.error, expected, &line)) continue;
    EXPECT_EQ(line.watch, c.watch);
    EXPECT_EQ(line.loopStart, c.loopStart);
    EXPECT_EQ(line.loopEnd, c.loopEnd);
    EXPECT_STREQ(viewerOnlyOption(line), c.viewerOnly);
  }
  const std::string help = helpText();
  for (const char* entry : {"\n  --watch           rebuild a shader", "\n  --loop A B        play beats A to B over and over, 0 <= A < B <= 304\n",
                            "\n  Space         pause / resume"}) {
    EXPECT_NE(help.find(entry), std::string::npos) << entry;
  }
}

// --sync [HOST:]PORT: the value as typed, the default without one, its refusals and the
// viewer-only check; with --still it is taken.
TEST(CommandLine, Sync) {
  // The value of --sync is optional: at the end of the arguments or before another option the
  // default is used, so in "--sync --watch" both take effect. An attached empty value ("--sync=")
  // is refused instead. A typed value needs a port, and "70000" exceeds 65535.
  const std::string expected = "an editor's address ([HOST:]PORT, PORT 1 to 65535, such as 1338 or 192.168.1.5:1338)";
  const struct {
    std::vector<const char*> args;
    const char* error;  // "" when valid
    const char* sync;
    const char* viewerOnly;  // viewerOnlyOption, or null
  } cases[] = {
      {{"demo"}, "", "", nullptr},
      {{"demo", "--sync"}, "", "127.0.0.1:1338", nullptr},
      {{"demo", "--sync", "--watch"}, "", "127.0.0.1:1338", nullptr},
      {{"demo", "--sync", "9000", "--loop", "8", "16"}, "", "9000", nullptr},
      {{"demo", "--sync=studio.local:1338", "--still", "20"}, "", "studio.local:1338", nullptr},
      {{"demo", "--capture", "x.mp4", "--sync"}, "", "127.0.0.1:1338", "--sync"},
      {{"demo", "--sync", "studio.local"}, "--sync: 'studio.local' is not ", "", nullptr},
      {{"demo", "--sync", "70000"}, "--sync: '70000' is not ", "", nullptr},
      {{"demo", "--sync="}, "--sync: '' is not ", "", nullptr},
  };
  for (const auto& c : cases) {
    ProgramLine line;
    if (!parsedAsExpected(c.args, c.error, expected, &line)) continue;
    // The text is kept as typed: "9000" is not completed with a host at this stage.
    EXPECT_EQ(line.sync, c.sync);
    EXPECT_STREQ(viewerOnlyOption(line), c.viewerOnly);
  }
  EXPECT_NE(helpText().find("\n  --sync [HOST:]PORT\n                    follow a sync editor at HOST:PORT"),
            std::string::npos)
      << helpText();
}

// --still BEAT: its beat, its refusals word for word, the options refused with it and the
// viewer-only check.
TEST(CommandLine, Still) {
  // The options refused beside --still are found by value, not by presence: "--start 0" equals the
  // default and passes, "--start 8" is reported. The parse stays valid in both cases. With
  // --capture it is --still itself that viewerOnlyOption reports.
  const std::string expected = "a beat (a number from 0 on, such as 96 or 100.5)";
  const struct {
    std::vector<const char*> args;
    const char* error;  // "" when valid
    double stillBeat;
    // Null unless --still was given: "--start 8 --loop 8 16" without it is an accepted
    // combination.
    const char* notWithStill;  // notWithStillOption, or null
    const char* viewerOnly;    // viewerOnlyOption, or null
  } cases[] = {
      {{"demo"}, "", noStillBeat, nullptr, nullptr},
      {{"demo", "--still", "262.5", "--watch", "--windowed"}, "", 262.5, nullptr, nullptr},
      {{"demo", "--still=0"}, "", 0.0, nullptr, nullptr},
      {{"demo", "--still", "300", "--start", "0"}, "", 300.0, nullptr, nullptr},  // --start at its default
      {{"demo", "--still", "20", "--start", "8"}, "", 20.0, "--start", nullptr},
      {{"demo", "--loop", "8", "16", "--still", "20"}, "", 20.0, "--loop", nullptr},
      {{"demo", "--start", "8", "--loop", "8", "16"}, "", noStillBeat, nullptr, nullptr},
      {{"demo", "--capture", "x.mp4", "--still", "20"}, "", 20.0, nullptr, "--still"},
      {{"demo", "--still", "-3"}, "--still: '-3' is not ", 0, nullptr, nullptr},
      {{"demo", "--still", "soon"}, "--still: 'soon' is not ", 0, nullptr, nullptr},
      {{"demo", "--still"}, "--still: missing ", 0, nullptr, nullptr},
      {{"demo", "--stil", "20"}, "--stil: unknown option; did you mean --still?", 0, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    ProgramLine line;
    if (!parsedAsExpected(c.args, c.error, expected, &line)) continue;
    EXPECT_EQ(line.stillBeat, c.stillBeat);
    EXPECT_STREQ(notWithStillOption(line), c.notWithStill);
    EXPECT_STREQ(viewerOnlyOption(line), c.viewerOnly);
  }
  EXPECT_NE(helpText().find("\n  --still BEAT      draw this beat once, 0 to 304, no music, and keep it until the "
                            "window is closed\n"),
            std::string::npos);
}

// round(beat x 70560), then down to a whole 4-byte sample frame.
TEST(CommandLine, StartPositionInBytes) {
  // Beat 0.0001 gives 7.056, rounded to 7 and lowered to 4; 0.00003 gives 2.1168, then 2, then 0.
  // Close to the end, 303.99999 gives 21450239.29, then 21450239, then 21450236, one frame short
  // of beat 304 at 21450240. A position that is not a multiple of 4 would start inside a sample
  // frame.
  const struct {
    double beat;
    std::int64_t bytes;
  } cases[] = {
      {0.0, 0},           {1.0, 70560},        {0.5, 35280},          {300.0, 21168000},
      {0.0001, 4},        {0.00003, 0},        {100.00003, 7056000}, {303.99999, 21450236},
  };
  for (const auto& c : cases) EXPECT_EQ(startPosition(c.beat), c.bytes) << c.beat;
}

}  // namespace
