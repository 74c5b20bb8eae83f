#include "os/process.h"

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

std::vector<char*> argumentVector(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// This process's environment with `changes` (ChildSetup::environment) made, as "NAME=value".
std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::size_t equals = change.find('=');
    const std::string name = change.substr(0, equals);
    std::erase_if(entries, [&](const std::string& entry) { return entry.compare(0, entry.find('='), name) == 0; });
    if (equals != std::string::npos) entries.push_back(change);
  }
  return entries;
}

// The exit code of a process that has ended, 128 + its signal, or -1.
int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Connects the child's standard input and error as `setup` says, after the pipe is on `childFd`;
// `errorFd` is the open ChildSetup::errorFile.
void addStandardStreams(posix_spawn_file_actions_t* actions, int childFd, const ChildSetup& setup, int errorFd) {
  if (setup.emptyInput && childFd != STDIN_FILENO) {
    posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  switch (setup.errors) {
    case ChildSetup::Errors::Inherited: break;
    case ChildSetup::Errors::IntoOutput: posix_spawn_file_actions_adddup2(actions, STDOUT_FILENO, STDERR_FILENO); break;
    case ChildSetup::Errors::Discarded:
      posix_spawn_file_actions_addopen(actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
      break;
    case ChildSetup::Errors::ToFile: posix_spawn_file_actions_adddup2(actions, errorFd, STDERR_FILENO); break;
  }
}

// Spawns `program` with one end of a new pipe as its standard input (`childFd` STDIN_FILENO) or
// output (STDOUT_FILENO), its other streams and its environment as `setup` says. With
// `ownGroup`, in a process group of its own with SIGPIPE, SIGINT and SIGTERM at their defaults.
// The pid and this process's end of the pipe in `ourEnd`, or -1 with the reason in `error`.
pid_t spawnWithPipe(const std::string& program, const std::vector<std::string>& arguments, int childFd,
                    const ChildSetup& setup, bool ownGroup, int* ourEnd, std::string* error) {
  int errorFd = -1;
  if (setup.errors == ChildSetup::Errors::ToFile) {
    errorFd = ::open(setup.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (errorFd < 0) {
      *error = setup.errorFile + ": " + std::strerror(errno);
      return -1;
    }
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    if (errorFd >= 0) ::close(errorFd);
    return -1;
  }
  const int childEnd = childFd == STDIN_FILENO ? fds[0] : fds[1];
  *ourEnd = childFd == STDIN_FILENO ? fds[1] : fds[0];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childEnd, childFd);  // dup2 clears FD_CLOEXEC
  addStandardStreams(&actions, childFd, setup, errorFd);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownGroup) {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);  // ignored here, default there
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  }

  std::vector<char*> argv = argumentVector(arguments);
  const std::vector<std::string> environment = changedEnvironment(setup.environment);
  std::vector<char*> envp = argumentVector(environment);
  pid_t pid = -1;
  const int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(childEnd);
  if (errorFd >= 0) ::close(errorFd);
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

int runForOutput(const std::string& program, const std::vector<std::string>& arguments, std::string* output,
                 std::string* error, const ChildSetup& setup) {
  output->clear();
  int ourEnd = -1;
  pid_t pid = spawnWithPipe(program, arguments, STDOUT_FILENO, setup, false, &ourEnd, error);
  if (pid < 0) return -1;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(ourEnd, buffer, sizeof buffer);
    if (got > 0) {
      output->append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  return closeAndWait(&ourEnd, &pid);
}

PipedProcess::~PipedProcess() { finish(); }

bool PipedProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                           std::string* error) {
  pid_ = spawnWithPipe(program, arguments, STDIN_FILENO, {}, true, &input_, error);
  return pid_ >= 0;
}

bool PipedProcess::write(const void* data, std::size_t size) {
  if (input_ < 0) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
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
  pid_ = spawnWithPipe(program, arguments, STDOUT_FILENO, {}, true, &output_, error);
  return pid_ >= 0;
}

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

int ProducingProcess::finish() { return closeAndWait(&output_, &pid_); }

}  // namespace platform
