#include "bench/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "bench/startup_steps.h"

extern char** environ;

namespace {

constexpr const char* reportPrefix = "@bench ";

std::string readAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return text;
    }
  }
}

void parseReports(ChildRun& run) {
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(reportPrefix, 0) != 0) continue;
    std::istringstream words(line.substr(std::strlen(reportPrefix)));
    std::string key;
    words >> key;
    std::vector<std::string> values;
    for (std::string word; words >> word;) values.push_back(word);
    run.reports[key].push_back(values);
  }
}

}  // namespace

const std::vector<std::string>& ChildRun::first(const std::string& key) const {
  static const std::vector<std::string> none;
  const auto it = reports.find(key);
  return it == reports.end() || it->second.empty() ? none : it->second.front();
}

double ChildRun::number(const std::string& key, std::size_t index) const {
  const auto& values = first(key);
  if (index >= values.size()) return std::nan("");
  return std::strtod(values[index].c_str(), nullptr);
}

ChildRun runChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  ChildRun run;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  for (const std::string& setting : environment) {
    const std::string name = setting.substr(0, setting.find('=') + 1);
    std::erase_if(envStrings, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    envStrings.push_back(setting);
  }
  std::vector<char*> env;
  for (std::string& e : envStrings) env.push_back(e.data());
  env.push_back(nullptr);

  // Standard error goes to an unlinked temporary file, so that a chatty child never blocks on
  // a full pipe while standard output is read.
  char errorPath[] = "/tmp/demo_bench_stderr_XXXXXX";
  const int errorFd = mkstemp(errorPath);
  if (errorFd >= 0) ::unlink(errorPath);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (errorFd >= 0) posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  pid_t pid = 0;
  run.spawnedAt = monotonicSeconds();
  const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (failed != 0) {
    run.errors = std::string("cannot start ") + args[0] + ": " + std::strerror(failed);
    ::close(out[0]);
    if (errorFd >= 0) ::close(errorFd);
    return run;
  }
  run.started = true;
  run.output = readAll(out[0]);
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  if (errorFd >= 0) {
    ::lseek(errorFd, 0, SEEK_SET);
    run.errors = readAll(errorFd);
    ::close(errorFd);
  }
  parseReports(run);
  return run;
}

std::string formatNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

void report(const std::string& key, const std::vector<std::string>& values) {
  std::string line = reportPrefix + key;
  for (const std::string& value : values) line += " " + value;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string selfExecutable() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "demo_bench";
  path[length] = '\0';
  return path;
}
