/*
 * Carries figures between two processes as lines of text. The child collects them in ReportFields
 * and prints them with report(); the parent's runChild waits for the child to end, decodes its
 * status and parses the whole output with readReports. Values stay text until a Report method
 * converts them, so a missing or malformed figure throws when it is asked for, not while the
 * output is parsed.
 */
#include "bench/child_process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bench/startup_steps.h"
#include "os/files.h"
#include "os/process.h"
#include "os/program_folder.h"

namespace {

// The closing space is part of the match: a line starting "@benchmark" is no report.
constexpr const char* reportPrefix = "@bench ";

std::string readFile(const std::string& path) {
  // A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char figureLead = '\t';

[[noreturn]] void missing(const Report& report, const std::string& name, const char* what) {
  throw ReportError("the child's report '" + report.key + "' has " + what + " '" + name + "'");
}

}  // namespace

const std::string& Report::text(const std::string& name) const {
  const auto it = figures.find(name);
  if (it == figures.end()) missing(*this, name, "no figure");
  return it->second;
}

double Report::number(const std::string& name) const {
  const std::string& written = text(name);
  char* rest = nullptr;
  const double value = std::strtod(written.c_str(), &rest);
  // strtod stops at the first character it cannot use, so "2.5ms" is refused. An empty text needs
  // its own test, because there *rest is already the terminator.
  if (written.empty() || *rest != '\0') missing(*this, name, "no number in");
  return value;
}

void Report::read(const std::string& name, double* value) const { *value = number(name); }

void Report::read(const std::string& name, long* value) const {
  const std::string& written = text(name);
  char* rest = nullptr;
  // strtol sets errno on overflow but never clears it, so an older error would otherwise refuse a
  // good number.
  errno = 0;
  *value = std::strtol(written.c_str(), &rest, 10);
  if (written.empty() || *rest != '\0' || errno != 0) missing(*this, name, "no whole number in");
}

void Report::read(const std::string& name, bool* value) const {
  const std::string& written = text(name);
  if (written != "1" && written != "0") missing(*this, name, "neither 1 nor 0 in");
  *value = written == "1";
}

ReportFields& ReportFields::add(const std::string& name, double value) { return text(name, formatNumber(value)); }
// An int would be ambiguous between the three overloads, so callers cast counts to long.
ReportFields& ReportFields::add(const std::string& name, long value) { return text(name, std::to_string(value)); }
ReportFields& ReportFields::add(const std::string& name, bool value) { return text(name, value ? "1" : "0"); }

ReportFields& ReportFields::text(const std::string& name, const std::string& value) {
  line_ += figureLead + name + "=";
  // Only the value is cleaned. A name must hold no tab, line break or '='; a value may hold '=',
  // since the reader splits at the first one.
  for (const char c : value) line_ += c == figureLead || c == '\n' || c == '\r' ? ' ' : c;
  return *this;
}

const std::vector<Report>& ChildRun::all(const std::string& key) const {
  // Static, so that the reference returned for an unknown key stays valid.
  static const std::vector<Report> none;
  const auto it = reports.find(key);
  return it == reports.end() ? none : it->second;
}

const Report& ChildRun::first(const std::string& key) const {
  const std::vector<Report>& lines = all(key);
  if (lines.empty()) throw ReportError("the child wrote no report '" + key + "'");
  return lines.front();
}

std::map<std::string, std::vector<Report>> readReports(const std::string& output) {
  std::map<std::string, std::vector<Report>> reports;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    // Searching backwards from position 0 can match only at the start of the line.
    if (line.rfind(reportPrefix, 0) != 0) continue;
    std::istringstream fields(line.substr(std::strlen(reportPrefix)));
    Report report;
    std::getline(fields, report.key, figureLead);
    for (std::string field; std::getline(fields, field, figureLead);) {
      const std::size_t equals = field.find('=');
      // "steps=7" becomes figures["steps"] = "7". A field without '=' is dropped, and a repeated
      // name keeps its last value.
      if (equals != std::string::npos) report.figures[field.substr(0, equals)] = field.substr(equals + 1);
    }
    reports[report.key].push_back(std::move(report));
  }
  return reports;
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
    // Only the unique name is needed from here on, as the child's errors are directed to the file
    // by its path.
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
  // Leaves started false and exitCode at -1, so ok() is false and errors holds the reason.
  if (status < 0) {
    run.errors = "cannot start " + error;
    return run;
  }
  run.started = true;
  // Status 139 becomes signal 11, with exitCode left at -1.
  if (status > 128) {
    run.signal = status - 128;
  } else {
    run.exitCode = status;
  }
  run.reports = readReports(run.output);
  return run;
}

std::string formatNumber(double value) {
  char text[64];
  // Nine significant digits: 16.6666666667 is written as 16.6666667.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string reportLine(const std::string& key, const ReportFields& figures) {
  return reportPrefix + key + figures.line();
}

void report(const std::string& key, const ReportFields& figures) {
  std::printf("%s\n", reportLine(key, figures).c_str());
  // Output to a pipe is buffered, so without the flush a later crash would lose reports already
  // made.
  std::fflush(stdout);
}

std::string selfExecutable() {
  const std::string path = platform::programPath();
  return path.empty() ? "demo_bench" : path;
}
