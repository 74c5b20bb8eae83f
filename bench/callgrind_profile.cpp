/*
 * Measures where a frame's instructions are spent. The child runs under callgrind with counting
 * limited to the frame draw, callgrind_annotate turns the result into text, and each cost line is
 * parsed and added to one group by its source file or its binary. Costs are divided by the frame
 * count, which must therefore not be zero. The groups are summed from self costs, so a callee's
 * work is not counted again in its caller.
 */
#include "bench/callgrind_profile.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bench/child_process.h"

namespace {

bool isOurs(const std::string& file, const std::string& sourceDir) {
  static const char* const folders[] = {"app/",    "gfx/",    "math/",    "geometry/", "scenes/",
                                        "os/",     "web/",    "window/",  "sound/",    "host/"};
  // The added slash keeps a sibling folder out: with /src/demo as the source folder,
  // /src/demo2/app/x.cpp does not match. Files of the source folder outside the list, such as
  // bench/, are not ours either.
  if (file.rfind(sourceDir + "/", 0) != 0) return false;
  const std::string relative = file.substr(sourceDir.size() + 1);
  return std::any_of(std::begin(folders), std::end(folders),
                     [&](const char* folder) { return relative.rfind(folder, 0) == 0; });
}

bool objectMatches(const std::string& object, const char* name) {
  return object.find(name) != std::string::npos;
}

struct AnnotatedLine {
  double cost = 0;     // instructions, all frames
  std::string where;   // "file:function", or "PROGRAM TOTALS"
  std::string object;  // the binary, from the trailing "[...]"
};

// One cost line of callgrind_annotate: "  1,234 (12.3%)  file:function [object]".
bool parseLine(const std::string& text, AnnotatedLine* out) {
  // For "  1,234 (12.3%)  app/a.cpp:f [/bin/demo]" the cost is 1234, `where` is "app/a.cpp:f" and
  // the object is "/bin/demo". Headings and blank lines fail the digit test, and on false *out is
  // left untouched.
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
  std::string digits;
  for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == ','); ++at) {
    if (text[at] != ',') digits += text[at];
  }
  at = text.find_first_not_of(' ', at);
  if (at == std::string::npos) return false;
  // The percentage is optional; a line without it goes straight on to the name.
  if (text[at] == '(') {
    at = text.find(')', at);
    if (at == std::string::npos) return false;
    at = text.find_first_not_of(' ', at + 1);
    if (at == std::string::npos) return false;
  }
  std::string rest = text.substr(at);
  out->cost = std::strtod(digits.c_str(), nullptr);
  out->object.clear();
  // Searched from the end, as only the last bracket holds the object. In "a:f [b]" the match is at
  // 3 of 7 characters, so one character, "b", is taken.
  const std::size_t open = rest.rfind(" [");
  if (open != std::string::npos && rest.back() == ']') {
    out->object = rest.substr(open + 2, rest.size() - open - 3);
    rest.resize(open);
  }
  out->where = rest;
  return true;
}

void addLine(const AnnotatedLine& line, const std::string& sourceDir, CallgrindProfile& profile,
             std::vector<FunctionCost>& ours) {
  const double cost = line.cost / profile.frames;
  // Split at the first colon, so that the "::" of a qualified name stays in the function:
  // "app/a.cpp:A::f" gives "app/a.cpp" and "A::f".
  const std::size_t colon = line.where.find(':');
  const std::string file = colon == std::string::npos ? "???" : line.where.substr(0, colon);
  const std::string function = colon == std::string::npos ? line.where : line.where.substr(colon + 1);
  const std::string& object = line.object;
  // The source file is tested before the binary, so the program's own code is counted as ours
  // whatever its object is called. The first group that matches takes the whole cost.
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
  // Toggling at the frame function leaves start-up and shutdown out of the counts. The trailing *
  // matches the argument list in the function's name. The child's command must follow valgrind's
  // options.
  std::vector<std::string> command = {"/usr/bin/env", "valgrind", "--tool=callgrind",
                                      "--callgrind-out-file=" + outFile,
                                      "--toggle-collect=drawFrameAt*"};
  command.insert(command.end(), child.begin(), child.end());
  const ChildRun run = runChild(command, environment);
  // A zero exit is not enough: the child must also have printed its "profiled" line.
  if (!run.ok() || run.all("profiled").empty()) {
    profile.error = "valgrind --tool=callgrind did not complete (exit " +
                    std::to_string(run.exitCode) + "): " +
                    run.errors.substr(run.errors.size() > 400 ? run.errors.size() - 400 : 0);
    std::remove(outFile.c_str());
    return profile;
  }
  // A threshold of 100 lists the cheap functions as well; a lower one would leave them out of the
  // group sums.
  const ChildRun annotate = runChild(
      {"/usr/bin/env", "callgrind_annotate", "--threshold=100", "--inclusive=no", outFile}, {});
  // Removed before the result is checked, so a failed annotation leaves no file behind.
  std::remove(outFile.c_str());
  if (!annotate.ok()) {
    profile.error = "callgrind_annotate failed: " + annotate.errors;
    return profile;
  }

  std::vector<FunctionCost> ours;
  std::istringstream lines(annotate.output);
  AnnotatedLine line;
  for (std::string text; std::getline(lines, text);) {
    if (!parseLine(text, &line)) continue;
    if (line.where.rfind("PROGRAM TOTALS", 0) == 0) {
      profile.total = line.cost / frames;
    } else if (!line.object.empty()) {
      // A cost line without an object is passed over, so the groups may add up to less than the
      // total.
      addLine(line, sourceDir, profile, ours);
    }
  }
  // Sorted before the cut, so the twelve kept are the costliest. The sum in profile.ours already
  // includes those dropped.
  std::sort(ours.begin(), ours.end(),
            [](const FunctionCost& a, const FunctionCost& b) { return a.perFrame > b.perFrame; });
  if (ours.size() > 12) ours.resize(12);
  profile.heaviest = ours;
  profile.ran = profile.total > 0;
  if (!profile.ran) profile.error = "no PROGRAM TOTALS in callgrind_annotate output";
  return profile;
}
