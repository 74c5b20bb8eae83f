/*
 * Runs real shell children to check program lookup, writing to a process, reading from one, and
 * collecting a whole output. The process objects are used in the order start, then write or read,
 * then finish, which gives the result as one number: the exit code, 128 plus the signal that ended
 * the child, or -1 if it never started. Amounts larger than a pipe can hold are used on purpose,
 * since small ones would pass even if the two sides did not run at the same time.
 */
#include "os/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/process_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void writeFile(const std::string& name, const std::string& text, mode_t mode) {
    // The temporary stream closes at the end of this statement, so the text is written before the
    // mode changes. The chmod sets the mode exactly, whatever the umask.
    std::ofstream(dir + "/" + name) << text;
    chmod((dir + "/" + name).c_str(), mode);
  }
  std::string dir;
};

TEST_F(ScratchDir, FindOnPathTakesTheFirstExecutable) {
  ASSERT_EQ(mkdir((dir + "/a").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir + "/b").c_str(), 0755), 0);
  writeFile("a/tool", "#!/bin/sh\n", 0644);  // not executable: skipped
  writeFile("b/tool", "#!/bin/sh\n", 0755);
  ASSERT_EQ(mkdir((dir + "/a/dir-tool").c_str(), 0755), 0);  // a directory: skipped

  const char* saved = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer that getenv returned. The checks up to
  // the restore are non-fatal, so a failing one still puts PATH back.
  const std::string savedPath = saved ? saved : "";
  setenv("PATH", (dir + "/a:" + dir + "/b").c_str(), 1);
  EXPECT_EQ(platform::findOnPath("tool"), dir + "/b/tool");
  EXPECT_EQ(platform::findOnPath("dir-tool"), "");
  EXPECT_EQ(platform::findOnPath("no-such-tool"), "");
  setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(ScratchDir, ProcessReceivesEveryByteAndReportsItsExit) {
  // By default, writing to a pipe nobody reads would end the whole test program. Ignored, the
  // signal becomes a failed write.
  signal(SIGPIPE, SIG_IGN);
  const std::string out = dir + "/received";
  std::string data(3 << 20, '\0');  // larger than a pipe's buffer
  // 7 is odd, so each run of 256 bytes holds every byte value once, zero and newline included.
  // Code that treats the data as text would damage it.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);

  platform::PipedProcess copier;
  std::string error;
  // The argument after the script becomes $0, so the path needs no quoting inside the script. cat
  // exits only at the end of its input, so finish has to close the pipe before it waits.
  ASSERT_TRUE(copier.start("/bin/sh", {"sh", "-c", "cat > \"$0\"; exit 3", out}, &error)) << error;
  EXPECT_TRUE(copier.write(data.data(), data.size()));
  EXPECT_EQ(copier.finish(), 3);
  std::ifstream file(out, std::ios::binary);
  const std::string received((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Compared inside EXPECT_TRUE so that a failure prints two sizes and not megabytes of data.
  EXPECT_TRUE(received == data) << received.size() << " bytes of " << data.size();
}

TEST(PipedProcess, WriteFailsOnceTheProcessStopsReading) {
  signal(SIGPIPE, SIG_IGN);
  platform::PipedProcess quitter;
  std::string error;
  ASSERT_TRUE(quitter.start("/bin/sh", {"sh", "-c", "exit 0"}, &error)) << error;
  const std::string data(1 << 20, 'x');
  bool failed = false;
  // The first write may start before the shell has exited, so the test allows up to 50 tries and
  // does not depend on timing.
  for (int i = 0; i < 50 && !failed; ++i) failed = !quitter.write(data.data(), data.size());
  EXPECT_TRUE(failed);
  // A failed write does not lose the child's own exit code.
  EXPECT_EQ(quitter.finish(), 0);
}

TEST(PipedProcess, MissingProgramIsNamed) {
  platform::PipedProcess missing;
  std::string error;
  EXPECT_FALSE(missing.start("/nonexistent/ffmpeg", {"ffmpeg"}, &error));
  EXPECT_NE(error.find("/nonexistent/ffmpeg"), std::string::npos) << error;
  EXPECT_EQ(missing.finish(), -1);
}

// Blocks read whole from an output larger than a pipe's buffer, then the end of the output; the
// exit code; a process still writing when its reader finishes ends at its next write; a missing
// program named.
TEST(ProducingProcess, ReadsWholeBlocksToTheEndAndStopsAWriter) {
  platform::ProducingProcess producer;
  std::string error;
  // 3145728 bytes are exactly three blocks of 1 << 20, so the one-byte read after them must meet
  // the end of the output.
  ASSERT_TRUE(producer.start("/bin/sh", {"sh", "-c", "head -c 3145728 /dev/zero | tr '\\0' y; exit 6"}, &error))
      << error;
  std::string block(1 << 20, '\0');
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(producer.read(block.data(), block.size())) << "block " << n;
    EXPECT_EQ(block, std::string(1 << 20, 'y')) << "block " << n;
  }
  EXPECT_FALSE(producer.read(block.data(), 1));
  EXPECT_EQ(producer.finish(), 6);

  platform::ProducingProcess endless;
  // exec puts cat in the shell's place, so the signal ends the child itself and no shell turns it
  // into an exit code.
  ASSERT_TRUE(endless.start("/bin/sh", {"sh", "-c", "exec cat /dev/zero"}, &error)) << error;
  ASSERT_TRUE(endless.read(block.data(), block.size()));
  // An ignored SIGPIPE is inherited through exec and would let cat end with an ordinary error, so
  // this result needs the default action in the child.
  EXPECT_EQ(endless.finish(), 128 + SIGPIPE);

  platform::ProducingProcess missing;
  EXPECT_FALSE(missing.start("/nonexistent/demo", {"demo"}, &error));
  EXPECT_NE(error.find("/nonexistent/demo"), std::string::npos) << error;
  EXPECT_FALSE(missing.read(block.data(), 1));
  EXPECT_EQ(missing.finish(), -1);
}

// The whole of a standard output larger than a pipe's buffer, the exit code, and a program that
// cannot be run named with -1.
TEST(RunForOutput, CollectsTheOutputAndTheExitCode) {
  std::string output, error;
  // The child blocks once the pipe is full, so the output must be read while it runs; waiting for
  // the exit first would hang.
  EXPECT_EQ(platform::runForOutput("/bin/sh", {"sh", "-c", "head -c 300000 /dev/zero | tr '\\0' x; echo; exit 4"},
                                   &output, &error),
            4);
  EXPECT_EQ(output, std::string(300000, 'x') + "\n");
  // $$ is the shell's own process id, so the child ends itself by signal. The output still holds
  // the previous text here and must come back empty, not appended to.
  EXPECT_EQ(platform::runForOutput("/bin/sh", {"sh", "-c", "kill -TERM $$"}, &output, &error), 128 + SIGTERM);
  EXPECT_EQ(output, "");
  EXPECT_EQ(platform::runForOutput("/nonexistent/ffmpeg", {"ffmpeg", "-encoders"}, &output, &error), -1);
  EXPECT_NE(error.find("/nonexistent/ffmpeg"), std::string::npos) << error;
}

// This helper and the two after it each change one aspect of a default setup, so a failing case
// points at a single setting.
platform::ChildSetup environmentChanged(std::vector<std::string> changes) {
  platform::ChildSetup setup;
  setup.environment = std::move(changes);
  return setup;
}

platform::ChildSetup errorsTo(platform::ChildSetup::Errors errors, const std::string& file = "") {
  platform::ChildSetup setup;
  setup.errors = errors;
  setup.errorFile = file;
  return setup;
}

platform::ChildSetup inputEmpty() {
  platform::ChildSetup setup;
  setup.emptyInput = true;
  return setup;
}

// Each way of setting up the child: environment changes in order (a value holding '=', a name
// removed, a later setting winning), standard error merged, discarded or written over a longer
// file, standard input empty; an error file that cannot be made is named.
TEST_F(ScratchDir, RunForOutputSetsUpTheChildAsAsked) {
  using Errors = platform::ChildSetup::Errors;
  setenv("PROCESS_TEST_GONE", "here", 1);
  setenv("PROCESS_TEST_KEPT", "old", 1);
  const std::string errorFile = dir + "/errors";
  writeFile("errors", "an older and longer text\n", 0644);
  // ${NAME-unset} prints "unset" only for a variable that does not exist, so a removed name is
  // told apart from one set to nothing.
  const std::string variables = "echo \"${PROCESS_TEST_SET-unset}|${PROCESS_TEST_GONE-unset}|$PROCESS_TEST_KEPT\"";
  // The standard error line sits between two output lines, so the merged case also checks that the
  // order is kept.
  const std::string bothStreams = "echo out; echo err >&2; echo more";
  struct Case {
    const char* what;
    std::string script;
    platform::ChildSetup setup;
    std::string expected;
  };
  const Case cases[] = {
      {"environment as it is", variables, {}, "unset|here|old\n"},
      {"environment changed",
       variables,
       environmentChanged({"PROCESS_TEST_SET=a=b", "PROCESS_TEST_GONE", "PROCESS_TEST_KEPT=first",
                           "PROCESS_TEST_KEPT=second"}),
       "a=b|unset|second\n"},
      {"errors into the output", bothStreams, errorsTo(Errors::IntoOutput), "out\nerr\nmore\n"},
      {"errors discarded", bothStreams, errorsTo(Errors::Discarded), "out\nmore\n"},
      {"errors to a file", bothStreams, errorsTo(Errors::ToFile, errorFile), "out\nmore\n"},
      {"input empty", "readlink /proc/self/fd/0; cat", inputEmpty(), "/dev/null\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string output, error;
    EXPECT_EQ(platform::runForOutput("/bin/sh", {"sh", "-c", c.script}, &output, &error, c.setup), 0) << error;
    EXPECT_EQ(output, c.expected);
  }
  std::ifstream file(errorFile, std::ios::binary);
  // Had the file not been emptied first, the tail of the longer text would follow "err".
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), "err\n");
  unsetenv("PROCESS_TEST_GONE");
  unsetenv("PROCESS_TEST_KEPT");

  std::string output, error;
  // The parent folder does not exist, so the file cannot be created. The script would exit with 0,
  // so -1 shows that the failed setup is what gets reported.
  const std::string unwritable = dir + "/no-such-folder/errors";
  EXPECT_EQ(platform::runForOutput("/bin/sh", {"sh", "-c", "exit 0"}, &output, &error,
                                   errorsTo(Errors::ToFile, unwritable)),
            -1);
  EXPECT_NE(error.find(unwritable), std::string::npos) << error;
}

}  // namespace
