#pragma once
// Child processes started with an argument vector (never through a shell), fed on their
// standard input or read from their standard output through a pipe.
#ifndef _WIN32
#include <sys/types.h>
#endif

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The first executable file called `name` in the directories of $PATH (or of
// "/usr/local/bin:/usr/bin:/bin" when PATH is unset); "" when there is none. An empty PATH
// entry means the current directory. On Windows the entries are separated by ';' and `name`
// also matches `name`.exe.
std::string findOnPath(const char* name);

// How runForOutput sets up a child beyond its arguments. The defaults: this process's
// environment, standard input and standard error.
struct ChildSetup {
  // Changes to this process's environment for the child, in order: "NAME=value" sets NAME,
  // "NAME" (no '=') removes it.
  std::vector<std::string> environment;
  enum class Errors {
    Inherited,   // this process's standard error
    IntoOutput,  // into the collected output, interleaved as written (a shell's 2>&1)
    Discarded,   // the null device
    ToFile,      // `errorFile`, created or emptied
  };
  Errors errors = Errors::Inherited;
  std::string errorFile;    // UTF-8 name; with Errors::ToFile only
  bool emptyInput = false;  // standard input the null device (at its end) instead of this process's
};

// Runs `program` with `arguments` (argv[0] included), its standard output collected into
// `output`, the rest as `setup` says. Its exit code, 128 + the signal that ended it, or -1 with
// the reason in `error` when it could not be run (the reason names `program`, or `errorFile`
// when that cannot be opened).
int runForOutput(const std::string& program, const std::vector<std::string>& arguments, std::string* output,
                 std::string* error, const ChildSetup& setup = {});

class PipedProcess {
 public:
  PipedProcess() = default;
  ~PipedProcess();  // finishes a running process
  PipedProcess(const PipedProcess&) = delete;
  PipedProcess& operator=(const PipedProcess&) = delete;

  // Runs `program` with `arguments` (argv[0] included) in a process group of its own, so that
  // Ctrl+C in the terminal reaches only this process, which then closes the input in order.
  // SIGINT, SIGTERM and SIGPIPE start at their defaults in the child. On Windows the arguments
  // are quoted into the one command line CreateProcess takes, as the C runtime splits it again;
  // no shell is involved. False with the reason in `error`.
  bool start(const std::string& program, const std::vector<std::string>& arguments, std::string* error);
  // Writes all of `data` to the process's standard input. False once the process no longer
  // reads (it has ended or closed its input); SIGPIPE must be ignored by the caller.
  bool write(const void* data, std::size_t size);
  // Closes the input and waits for the process. Its exit code, or 128 + the signal that ended
  // it, or -1 when it was never started.
  int finish();

 private:
#ifdef _WIN32
  void* process_ = nullptr;  // HANDLE of the process
  void* input_ = nullptr;    // HANDLE of the write end of the pipe to its standard input
#else
  pid_t pid_ = -1;
  int input_ = -1;  // write end of the pipe to the process's standard input
#endif
};

// A child whose standard output comes to this process through a pipe; its standard input and
// error are this process's. Like PipedProcess it runs in a process group of its own, so Ctrl+C
// in the terminal reaches only this process.
class ProducingProcess {
 public:
  ProducingProcess() = default;
  ~ProducingProcess();  // finishes a running process
  ProducingProcess(const ProducingProcess&) = delete;
  ProducingProcess& operator=(const ProducingProcess&) = delete;

  // False with the reason in `error`.
  bool start(const std::string& program, const std::vector<std::string>& arguments, std::string* error);
  // Reads exactly `size` bytes of the process's output. False at the end of its output or on a
  // failed read, with fewer bytes read.
  bool read(void* data, std::size_t size);
  // Closes this end of the pipe (a process still writing then fails its write, SIGPIPE being
  // at its default there or ignored) and waits for the process. Its exit code, 128 + the signal
  // that ended it, or -1 when it was never started.
  int finish();

 private:
#ifdef _WIN32
  void* process_ = nullptr;  // HANDLE of the process
  void* output_ = nullptr;   // HANDLE of the read end of the pipe from its standard output
#else
  pid_t pid_ = -1;
  int output_ = -1;  // read end of the pipe from the process's standard output
#endif
};

}  // namespace platform
