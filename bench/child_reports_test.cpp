// The benchmark child's reports: each figure is read back under the name it was written with,
// whatever the order, and what the parent asks for and the child did not write is an error.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/report_figures.h"

namespace {

// A measurement whose figures all differ (a flag set, its default being false), so that a figure
// read into another, or two sharing a name, changes what comes back.
template <typename Measured>
Measured distinctFigures() {
  Measured measured{};
  long next = 1;
  eachFigure(measured, [&](const char*, auto& figure) {
    using Figure = std::remove_reference_t<decltype(figure)>;
    figure = std::is_same_v<Figure, double> ? static_cast<Figure>(next + 0.25) : static_cast<Figure>(next);
    ++next;
  });
  return measured;
}

template <typename Measured>
std::vector<double> figureValues(const Measured& measured) {
  std::vector<double> values;
  eachFigure(measured, [&](const char*, const auto& figure) { values.push_back(static_cast<double>(figure)); });
  return values;
}

// The one report among `reports`.
const Report& onlyReport(const std::map<std::string, std::vector<Report>>& reports) {
  EXPECT_EQ(reports.size(), 1u);
  return reports.begin()->second.at(0);
}

template <typename Measured>
class FiguresTest : public testing::Test {};
using Measurements = testing::Types<SectionTimes, StartupTimes, BeatClockQuality, LongRunSample, LongRunResult>;
TYPED_TEST_SUITE(FiguresTest, Measurements);

TYPED_TEST(FiguresTest, ComeBackUnderTheirNamesInAnyOrder) {
  const TypeParam written = distinctFigures<TypeParam>();
  const std::string line = reportLine("measured", figuresOf(written));
  // The same figures written last to first, among lines that are no reports.
  std::vector<std::string> fields;
  std::istringstream split(line);
  for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
  std::string reversed = fields.front();
  for (auto it = fields.rbegin(); it + 1 != fields.rend(); ++it) reversed += "\t" + *it;

  for (const std::string& output : {line, "shader 3 linked\n" + reversed + "\n@benchmark no\n"}) {
    TypeParam read{};
    readFigures(onlyReport(readReports(output)), read);
    EXPECT_EQ(figureValues(read), figureValues(written)) << output;
  }
}

TEST(ChildReports, TextKeepsItsSpacesAndLosesItsBreaks) {
  const std::string line =
      reportLine("renderer", ReportFields().text("name", "llvmpipe (LLVM 15.0.6, 256 bits)\tA=B\nC"));
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(onlyReport(readReports(line)).text("name"), "llvmpipe (LLVM 15.0.6, 256 bits) A=B C");
}

TEST(ChildReports, WhatTheChildDidNotWriteIsAnError) {
  ChildRun run;
  run.reports = readReports("@bench clock\tframe_ms=2.5\tsteps=7\tflat=1\tempty=\n");
  const Report& clock = run.first("clock");
  long whole = 0;
  bool flag = false;
  const struct {
    const char* what;
    std::function<void()> ask;
  } cases[] = {
      {"a report not written", [&] { run.first("startup"); }},
      {"a figure not written", [&] { clock.number("drift_ms"); }},
      {"an empty figure as a number", [&] { clock.number("empty"); }},
      {"a fraction as a whole number", [&] { clock.read("frame_ms", &whole); }},
      {"a count as a flag", [&] { clock.read("steps", &flag); }},
  };
  for (const auto& c : cases) EXPECT_THROW(c.ask(), ReportError) << c.what;
  EXPECT_EQ(clock.number("frame_ms"), 2.5);
  clock.read("steps", &whole);
  clock.read("flat", &flag);
  EXPECT_EQ(whole, 7);
  EXPECT_TRUE(flag);
  EXPECT_TRUE(run.all("section").empty());
}

}  // namespace
