#pragma once
// Runs a program as a child process and collects what it reports. A benchmark child reports
// on standard output in lines "@bench KEY", each figure following as a tab and "NAME=VALUE", so
// that the parent reads every figure back by its name, whatever the order it was written in
// (other output, such as the demo's shader reports, is ignored); its standard error is kept and
// shown only when it fails.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// A report, or a figure of one, that the parent asks for and the child did not write.
class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The figures of one report line, by name.
struct Report {
  std::string key;
  std::map<std::string, std::string> figures;

  // Each throws ReportError when the figure is absent; the numbers also when it is no number.
  const std::string& text(const std::string& name) const;
  double number(const std::string& name) const;
  void read(const std::string& name, double* value) const;
  void read(const std::string& name, long* value) const;
  void read(const std::string& name, bool* value) const;  // written as 1 or 0
};

// The figures of a report being written, in the order added. A text's tabs and line breaks are
// written as spaces.
class ReportFields {
 public:
  ReportFields& add(const std::string& name, double value);
  ReportFields& add(const std::string& name, long value);
  ReportFields& add(const std::string& name, bool value);
  ReportFields& text(const std::string& name, const std::string& value);
  const std::string& line() const { return line_; }  // each figure led by its tab

 private:
  std::string line_;
};

struct ChildRun {
  bool started = false;
  int exitCode = -1;    // -1: ended by a signal (see signal) or not started
  int signal = 0;
  double spawnedAt = 0; // monotonicSeconds() just before the process was created
  std::map<std::string, std::vector<Report>> reports;  // KEY -> its lines, in the order written
  std::string output;   // standard output, whole
  std::string errors;   // standard error, whole

  bool ok() const { return started && exitCode == 0; }
  // The lines under `key`, none when the child wrote none.
  const std::vector<Report>& all(const std::string& key) const;
  // The first line under `key`; throws ReportError when there is none.
  const Report& first(const std::string& key) const;
};

// Runs argv[0] (a path) with the given extra environment ("NAME=value" each, on top of this
// process's environment) in the current directory, its standard input empty, and waits for it.
// An exit status above 128 counts as the signal status - 128, as a shell's $? has it.
ChildRun runChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

// "@bench KEY" and the figures, one line on standard output, flushed.
void report(const std::string& key, const ReportFields& figures);
// The line report() writes, without its line break.
std::string reportLine(const std::string& key, const ReportFields& figures);
// The report lines of a child's standard output, by key.
std::map<std::string, std::vector<Report>> readReports(const std::string& output);
std::string formatNumber(double value);

// The path of this process's executable.
std::string selfExecutable();
