#include "bench/callgrind_profile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "bench/child_process.h"

namespace {

bool isOurs(const std::string& file, const std::string& sourceDir) {
  static const char* const folders[] = {"app/", "gfx/", "math/", "geometry/", "scenes/",
                                        "platform/"};
  if (file.rfind(sourceDir + "/", 0) != 0) return false;
  const std::string relative = file.substr(sourceDir.size() + 1);
  return std::any_of(std::begin(folders), std::end(folders),
                     [&](const char* folder) { return relative.rfind(folder, 0) == 0; });
}

bool objectMatches(const std::string& object, const char* name) {
  return object.find(name) != std::string::npos;
}

// One line of callgrind_annotate: "  1,234 (12.3%)  file:function [object]".
void addLine(const std::smatch& m, const std::string& sourceDir, CallgrindProfile& profile,
             std::vector<FunctionCost>& ours) {
  std::string digits = m[1];
  std::erase(digits, ',');
  const double cost = std::strtod(digits.c_str(), nullptr) / profile.frames;
  const std::string where = m[2];
  const std::string object = m[3];
  const std::size_t colon = where.find(':');
  const std::string file = colon == std::string::npos ? "???" : where.substr(0, colon);
  const std::string function = colon == std::string::npos ? where : where.substr(colon + 1);
  if (isOurs(file, sourceDir)) {
    profile.ours += cost;
    ours.push_back({function, file.substr(sourceDir.size() + 1), cost});
  } else if (objectMatches(object, "libm.so") || objectMatches(object, "libm-")) {
    profile.libm += cost;
  } else if (objectMatches(object, "libc.so") || objectMatches(object, "libstdc++") ||
             objectMatches(object, "ld-linux")) {
    profile.libc += cost;
  } else if (objectMatches(object, "dri") || objectMatches(object, "libGL") ||
             objectMatches(object, "libgallium") || objectMatches(object, "libLLVM") ||
             objectMatches(object, "libglapi") || objectMatches(object, "libEGL")) {
    profile.gl += cost;
  } else {
    profile.other += cost;
  }
}

}  // namespace

CallgrindProfile profileWithCallgrind(const std::vector<std::string>& child,
                                      const std::vector<std::string>& environment, double beat,
                                      int frames, const std::string& sourceDir) {
  CallgrindProfile profile;
  profile.beat = beat;
  profile.frames = frames;
  const std::string outFile = "/tmp/demo_bench_callgrind." + std::to_string(::getpid());
  std::vector<std::string> command = {"/usr/bin/env", "valgrind", "--tool=callgrind",
                                      "--callgrind-out-file=" + outFile,
                                      "--toggle-collect=drawFrameAt*"};
  command.insert(command.end(), child.begin(), child.end());
  const ChildRun run = runChild(command, environment);
  if (!run.ok() || run.first("profiled").empty()) {
    profile.error = "valgrind --tool=callgrind did not complete (exit " +
                    std::to_string(run.exitCode) + "): " +
                    run.errors.substr(run.errors.size() > 400 ? run.errors.size() - 400 : 0);
    std::remove(outFile.c_str());
    return profile;
  }
  const ChildRun annotate = runChild(
      {"/usr/bin/env", "callgrind_annotate", "--threshold=100", "--inclusive=no", outFile}, {});
  std::remove(outFile.c_str());
  if (!annotate.ok()) {
    profile.error = "callgrind_annotate failed: " + annotate.errors;
    return profile;
  }

  static const std::regex totals(R"(^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?PROGRAM TOTALS)");
  static const std::regex line(R"(^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(\S.*?)\s*\[(.*)\]\s*$)");
  std::vector<FunctionCost> ours;
  std::istringstream lines(annotate.output);
  for (std::string text; std::getline(lines, text);) {
    std::smatch m;
    if (std::regex_search(text, m, totals)) {
      std::string digits = m[1];
      std::erase(digits, ',');
      profile.total = std::strtod(digits.c_str(), nullptr) / frames;
    } else if (std::regex_match(text, m, line)) {
      addLine(m, sourceDir, profile, ours);
    }
  }
  std::sort(ours.begin(), ours.end(),
            [](const FunctionCost& a, const FunctionCost& b) { return a.perFrame > b.perFrame; });
  if (ours.size() > 12) ours.resize(12);
  profile.heaviest = ours;
  profile.ran = profile.total > 0;
  if (!profile.ran) profile.error = "no PROGRAM TOTALS in callgrind_annotate output";
  return profile;
}
