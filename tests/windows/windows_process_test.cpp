// The Windows forms of the process and file code: arguments reach a child as they were given
// (no shell, the C runtime's quoting), a pipe carries bytes unchanged, files keep every byte
// and take names outside the ANSI code page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "os/environment.h"
#include "os/files.h"
#include "os/process.h"
#include "os/program_folder.h"

namespace {

// Initialisers in one source file run in the order they are written, so binFolder has to stay
// above the two paths built from it.
const std::string binFolder = platform::programFolder();
const std::string echoProgram = binFolder + "\\argument_echo.exe";
const std::string standInFolder = binFolder + "\\..\\raw_encoder";

// Bytes a text-mode stream would change or stop at: CR LF, a lone LF, Ctrl+Z, NUL.
std::string awkwardBytes(std::size_t size) {
  // The length is given because a plain literal would end at the embedded NUL: 11 keeps the bytes
  // from 'a' to the final CR. The literal is split after \x1a since the 'd' behind it would
  // otherwise be read as another hex digit.
  const std::string pattern("a\r\nb\nc\x1a" "d\0e\r", 11);
  std::string bytes;
  while (bytes.size() < size) bytes += pattern;
  // Whole patterns overshoot the size: for 100000 bytes, 9091 copies make 100001, and the last
  // byte is cut.
  bytes.resize(size);
  return bytes;
}

// A file that cannot be opened gives a message in place of its bytes, so the caller's comparison
// fails instead of the helper. The mode is a plain "r": keeping CR LF and reading on past Ctrl+Z
// is left to openFile.
std::string readWhole(const std::string& path) {
  std::string bytes;
  std::FILE* file = platform::openFile(path.c_str(), "r");
  if (!file) return "(cannot open " + path + ")";
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

TEST(WindowsProcessTest, ArgumentsArriveAsGiven) {
  const std::vector<std::vector<std::string>> cases = {
      {"plain"},
      {"two words", "tab\there"},
      {""},
      {"quote \" inside", "\"quoted\""},
      {"trailing backslash\\", "C:\\folder with space\\"},
      {"back\\\\slashes\\\" and quote"},
      {"&|<>^%PATH%"},
      {"J\xc3\xbcrgen \xe6\x97\xa5\xe6\x9c\xac"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    // The first entry is the child's own name, which argument_echo skips by starting at index 1.
    std::vector<std::string> argv{"argument_echo"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string output, error, expected;
    // Built the way the child prints: {"two words", "tab\there"} becomes two lines, and the empty
    // argument a bare newline, so an argument lost on the way would show as missing output.
    for (const std::string& argument : arguments) expected += argument + "\n";
    EXPECT_EQ(platform::runForOutput(echoProgram, argv, &output, &error), 0) << error;
    EXPECT_EQ(output, expected);
  }
}

TEST(WindowsProcessTest, MissingProgramIsAnErrorNamingIt) {
  std::string output, error;
  // With no child there is no exit status to return; -1 marks the failed start and the reason is
  // in error.
  EXPECT_EQ(platform::runForOutput(binFolder + "\\no-such-program.exe", {"x"}, &output, &error), -1);
  EXPECT_NE(error.find("no-such-program.exe"), std::string::npos) << error;
}

// The child's setup reaches it: an environment variable set (its value holding '='), one removed
// by its name in another case; standard error merged, discarded or written over a longer file.
TEST(WindowsProcessTest, ChildSetupReachesTheChild) {
  using Errors = platform::ChildSetup::Errors;
  const char* shell = std::getenv("ComSpec");
  ASSERT_NE(shell, nullptr);
  // Set in this process first, so that the child would inherit "here" if the removal below did
  // nothing.
  ASSERT_TRUE(platform::setEnvironment("PROCESS_TEST_GONE", "here", true));
  std::string output, error;
  platform::ChildSetup changed;
  // An entry with '=' sets a variable and is split at the first one, which leaves "a=b" as the
  // value; an entry without '=' removes the variable.
  changed.environment = {"PROCESS_TEST_SET=a=b", "process_test_gone"};
  EXPECT_EQ(platform::runForOutput(shell, {"cmd", "/c", "echo", "%PROCESS_TEST_SET%,%PROCESS_TEST_GONE%"}, &output,
                                   &error, changed),
            0)
      << error;
  // On a command line cmd leaves a reference to an undefined variable as typed, so the literal
  // %PROCESS_TEST_GONE% proves the removal.
  EXPECT_EQ(output, "a=b,%PROCESS_TEST_GONE%\r\n");

  const std::string errorFile = binFolder + "\\child-errors.txt";
  {
    // The old text is longer than the five bytes of "err\r\n"; without truncation its tail would
    // remain and fail the check after the loop.
    std::FILE* file = platform::openFile(errorFile.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("an older and longer text\n", file);
    std::fclose(file);
  }
  // Joined by spaces this reads "echo out&>&2 echo err": one command writes to standard output,
  // the next to standard error. No space stands before the '&', as echo would print it after
  // "out".
  const std::vector<std::string> bothStreams = {"cmd", "/c", "echo", "out&>&2", "echo", "err"};
  struct Case {
    Errors errors;
    std::string expected;
  };
  for (const Case& c : {Case{Errors::IntoOutput, "out\r\nerr\r\n"}, Case{Errors::Discarded, "out\r\n"},
                        Case{Errors::ToFile, "out\r\n"}}) {
    SCOPED_TRACE(static_cast<int>(c.errors));
    platform::ChildSetup setup;
    setup.errors = c.errors;
    setup.errorFile = errorFile;
    EXPECT_EQ(platform::runForOutput(shell, bothStreams, &output, &error, setup), 0) << error;
    EXPECT_EQ(output, c.expected);
  }
  EXPECT_EQ(readWhole(errorFile), "err\r\n");
  std::remove(errorFile.c_str());
}

TEST(WindowsProcessTest, PipeCarriesEveryByte) {
  const std::string output = binFolder + "\\piped-bytes.bin";
  // 3 << 20 is 3145728 bytes, 48 times the 65536-byte buffer of the receiving program, so the data
  // cannot pass in a single read.
  const std::string bytes = awkwardBytes(3 << 20);
  platform::PipedProcess process;
  std::string error;
  ASSERT_TRUE(process.start(standInFolder + "\\ffmpeg.exe", {"ffmpeg", "file:" + output}, &error)) << error;
  ASSERT_TRUE(process.write(bytes.data(), bytes.size()));
  EXPECT_EQ(process.finish(), 0);
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
  EXPECT_TRUE(readWhole(output) == bytes);
  std::remove(output.c_str());
}

TEST(WindowsProcessTest, FindOnPathTriesTheExeExtension) {
  // The wanted folder stands second, so the search has to go on past a folder without a match.
  ASSERT_TRUE(platform::setEnvironment("PATH", (binFolder + ";" + standInFolder).c_str(), true));
  const std::string found = platform::findOnPath("ffmpeg");
  EXPECT_EQ(found, standInFolder + "\\ffmpeg.exe");
  EXPECT_EQ(platform::findOnPath("no-such-program"), "");
}

TEST(WindowsFilesTest, BinaryBytesAndUnicodeNames) {
  const std::string path = binFolder + "\\J\xc3\xbcrgen-\xe6\x97\xa5\xe6\x9c\xac.bin";
  const std::string bytes = awkwardBytes(100000);
  std::FILE* file = platform::openFile(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  // The last buffered bytes may be written only on closing, so the result is checked before the
  // file is read.
  ASSERT_EQ(std::fclose(file), 0);
  EXPECT_TRUE(readWhole(path) == bytes);
  const int fd = platform::openForReading(path.c_str());
  ASSERT_GE(fd, 0);
  // A text-mode write would have turned each LF into CR LF and made the file larger than the
  // 100000 bytes given.
  EXPECT_EQ(platform::regularFileSize(fd), static_cast<std::int64_t>(bytes.size()));
  platform::closeDescriptor(fd);
  std::error_code ignored;
  // The UTF-8 name goes through pathFromUtf8 because a path made from a narrow string is read in
  // the ANSI code page on Windows. The error code keeps remove from throwing; the check below
  // tells whether it worked.
  std::filesystem::remove(platform::pathFromUtf8(path), ignored);
  EXPECT_FALSE(std::filesystem::exists(platform::pathFromUtf8(path), ignored));
}

}  // namespace
