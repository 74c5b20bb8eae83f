/*
 * Finds executables on the search path and runs children in three ways: to completion with their
 * output collected, fed through a pipe on standard input, or read through a pipe on standard
 * output. The two piped classes share spawnWithPipe for starting and closeAndWait for ending, and
 * each keeps one pipe end and one pid, negative when there is none. Their destructors call finish,
 * so they can block until the child ends.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {

// Returns the first regular file called name that this process may execute, in PATH order, or an
// empty string. An unset PATH falls back to three usual folders; an empty entry means the current
// folder.
std::string findOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t begin = 0;
  while (begin <= dirs.size()) {
    std::size_t end = dirs.find(':', begin);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > begin ? dirs.substr(begin, end - begin) : ".";
    const std::string candidate = dir + "/" + name;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    begin = end + 1;
  }
  return "";
}

namespace {

// The pointers borrow the strings' storage, so arguments must stay alive and unchanged until the
// spawn returns. The first argument becomes the child's argv[0]; the program's path isn't added
// here. The closing null ends the list.
std::vector<char*> argumentVector(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The exit code of a process that has ended, 128 + its signal, or -1.
int waitFor(pid_t pid) {
  // Signals caught here only restart the wait. An exit with code 3 gives 3; a child ended by
  // SIGTERM, number 15, gives 143.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Spawns `program` with one end of a new pipe as its standard input (`childFd` STDIN_FILENO) or
// output (STDOUT_FILENO), in a process group of its own, SIGPIPE, SIGINT and SIGTERM at their
// defaults. The pid and this process's end of the pipe in `ourEnd`, or -1 with the reason in
// `error`.
pid_t spawnWithPipe(const std::string& program, const std::vector<std::string>& arguments, int childFd, int* ourEnd,
                    std::string* error) {
  int fds[2];
  // Close-on-exec keeps this process's end out of the child. A feeding child that held a copy of
  // the write end would never see its input end.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return -1;
  }
  const int childEnd = childFd == STDIN_FILENO ? fds[0] : fds[1];
  *ourEnd = childFd == STDIN_FILENO ? fds[1] : fds[0];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childEnd, childFd);  // dup2 clears FD_CLOEXEC
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // ignored here, default there
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A new group keeps a Ctrl+C at the terminal from reaching the child directly, so this process
  // can still complete the stream and close it.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv = argumentVector(arguments);
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno, so the message is built from
  // result.
  const int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(childEnd);
  if (result != 0) {
    ::close(*ourEnd);
    *ourEnd = -1;
    *error = program + ": " + std::strerror(result);
    return -1;
  }
  return pid;
}

// Closes this process's end of the pipe and waits for the process (both then marked gone): its
// exit status as waitFor gives it, or -1 when there was none.
int closeAndWait(int* ourEnd, pid_t* pid) {
  // The order matters: closing first is what lets a child that is waiting on the pipe finish, and
  // only then can the wait return.
  if (*ourEnd >= 0) {
    ::close(*ourEnd);
    *ourEnd = -1;
  }
  if (*pid < 0) return -1;
  const int status = waitFor(*pid);
  *pid = -1;
  return status;
}

}  // namespace

// Collects standard output only; standard error stays shared with this process. Returns the exit
// status as waitFor gives it, or -1 with a reason in error when the child couldn't be started.
int runForOutput(const std::string& program, const std::vector<std::string>& arguments, std::string* output,
                 std::string* error) {
  output->clear();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> argv = argumentVector(arguments);
  pid_t pid = -1;
  // With no attributes, the child stays in this process's group and keeps its ignored signals,
  // unlike the children of spawnWithPipe.
  const int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (result != 0) {
    ::close(fds[0]);
    *error = program + ": " + std::strerror(result);
    return -1;
  }
  char buffer[4096];
  // Reads until end of file before waiting: a child with more output than the pipe holds would
  // block, and a wait first would never return. The end comes only because our copy of the write
  // end is already closed.
  for (;;) {
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
    if (got > 0) {
      output->append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  return waitFor(pid);
}

PipedProcess::~PipedProcess() { finish(); }

bool PipedProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                           std::string* error) {
  // After a failed spawn both fields are -1, so write returns false and finish returns -1 without
  // waiting.
  pid_ = spawnWithPipe(program, arguments, STDIN_FILENO, &input_, error);
  return pid_ >= 0;
}

bool PipedProcess::write(const void* data, std::size_t size) {
  if (input_ < 0) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // The pipe may take only part of the data, so the loop goes on from where the last write
  // stopped.
  while (size > 0) {
    const ssize_t written = ::write(input_, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;  // a signal during a frame: the frame is still completed
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

int PipedProcess::finish() { return closeAndWait(&input_, &pid_); }

ProducingProcess::~ProducingProcess() { finish(); }

bool ProducingProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                             std::string* error) {
  pid_ = spawnWithPipe(program, arguments, STDOUT_FILENO, &output_, error);
  return pid_ >= 0;
}

// Fills the whole of data or returns false. If 100 bytes are wanted and the output ends after 60,
// those 60 are in data but the result is false, as it is at a plain end of output.
bool ProducingProcess::read(void* data, std::size_t size) {
  if (output_ < 0) return false;
  auto* bytes = static_cast<unsigned char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(output_, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Finishing early is possible: with the read end closed, a child that writes more gets SIGPIPE, at
// its default here, and typically ends with status 141, which is 128 + 13.
int ProducingProcess::finish() { return closeAndWait(&output_, &pid_); }

}  // namespace platform
