#include "bench/child_process.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bench/startup_steps.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/program_folder.h"

namespace {

constexpr const char* reportPrefix = "@bench ";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
  platform::ChildSetup setup;
  setup.environment = environment;
  setup.emptyInput = true;
  // Standard error goes to a temporary file, so that a chatty child never blocks on a full pipe
  // while standard output is read.
  char errorPath[] = "/tmp/demo_bench_stderr_XXXXXX";
  const int errorFd = mkstemp(errorPath);
  if (errorFd >= 0) {
    platform::closeDescriptor(errorFd);
    setup.errors = platform::ChildSetup::Errors::ToFile;
    setup.errorFile = errorPath;
  }
  std::string error;
  run.spawnedAt = monotonicSeconds();
  const int status = platform::runForOutput(argv[0], argv, &run.output, &error, setup);
  if (errorFd >= 0) {
    run.errors = readFile(errorPath);
    std::filesystem::remove(errorPath);
  }
  if (status < 0) {
    run.errors = "cannot start " + error;
    return run;
  }
  run.started = true;
  if (status > 128) {
    run.signal = status - 128;
  } else {
    run.exitCode = status;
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
  const std::string path = platform::programPath();
  return path.empty() ? "demo_bench" : path;
}
