#pragma once
// Runs a program as a child process and collects what it reports. A benchmark child reports
// on standard output in lines "@bench KEY VALUE..." (other output, such as the demo's shader
// reports, is ignored); its standard error is kept and shown only when it fails.
#include <map>
#include <string>
#include <vector>

struct ChildRun {
  bool started = false;
  int exitCode = -1;    // -1: ended by a signal (see signal) or not started
  int signal = 0;
  double spawnedAt = 0; // monotonicSeconds() just before the process was created
  std::map<std::string, std::vector<std::vector<std::string>>> reports;  // KEY -> each line's values
  std::string output;   // standard output, whole
  std::string errors;   // standard error, whole

  bool ok() const { return started && exitCode == 0; }
  // Values of the first report under `key`, or empty.
  const std::vector<std::string>& first(const std::string& key) const;
  double number(const std::string& key, std::size_t index = 0) const;  // NaN when absent
};

// Runs argv[0] (a path) with the given extra environment ("NAME=value" each, on top of this
// process's environment) in the current directory, its standard input empty, and waits for it.
// An exit status above 128 counts as the signal status - 128, as a shell's $? has it.
ChildRun runChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

// "@bench KEY VALUE..." on standard output, flushed.
void report(const std::string& key, const std::vector<std::string>& values);
std::string formatNumber(double value);

// The path of this process's executable.
std::string selfExecutable();
