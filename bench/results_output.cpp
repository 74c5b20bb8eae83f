/*
 * Turns the results of one benchmark run into text, either as tables on standard output or as a
 * JSON string handed back to the caller. Both forms take their pass or fail answers from the same
 * small target checks, so they cannot disagree on whether a goal was met. The JSON is built from
 * the inside out: each helper returns finished JSON text, which the enclosing object or array
 * embeds unchanged. Where a measurement carries an error, the tables print that message in place
 * of its numbers, while the JSON writes the error beside whatever the figures hold. Nothing here
 * alters the results or keeps state between calls.
 */
#include "bench/results.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "bench/report_figures.h"

namespace {

std::string sizeName(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

double ratio(const SectionTimes& s) { return s.overheadRatio; }

// `measured` is looked at first, so a goal without a measurement reads "not measured" even though
// its check returned false.
const char* verdict(bool measured, bool met) {
  return !measured ? "not measured" : met ? "met" : "MISSED";
}

bool overheadMet(const BenchResults& r) {
  // Stays false when there are no resolutions or no sections, so an empty run does not count as
  // meeting the goal.
  bool any = false;
  for (const ResolutionFrames& res : r.resolutions) {
    if (!res.error.empty()) return false;
    for (const SectionTimes& s : res.times.sections) {
      any = true;
      if (ratio(s) > targetOverheadRatio) return false;
    }
  }
  return any;
}

// The first successful start-up measurement of exactly this size, or null. Failed ones are passed
// over, which is why the targets table shows them as "not measured" and not as missed. The pointer
// points into `r.startups` and is good only while that vector is unchanged.
const StartupResult* startupAt(const BenchResults& r, int width, int height) {
  for (const StartupResult& s : r.startups) {
    if (s.width == width && s.height == height && s.error.empty()) return &s;
  }
  return nullptr;
}

// The goal is set for 1920x1080 alone; other sizes are reported but do not affect it.
bool startupMet(const BenchResults& r) {
  const StartupResult* s = startupAt(r, 1920, 1080);
  return s && s->total <= targetStartupSeconds;
}

bool clockMet(const BenchResults& r) {
  // The increments test matters because a quality left at zero would otherwise pass: its p99 error
  // of 0 is below 0.25 and it has no backward steps.
  return r.clock.error.empty() && r.clock.quality.increments > 0 &&
         r.clock.quality.p99ErrorMs <= targetClockP99Ms && r.clock.quality.backwardSteps == 0;
}

void printFrames(const ResolutionFrames& res, const BenchResults& r) {
  std::printf("\nFrames at %s on %s, median of %d frames each (glFinish):\n",
              sizeName(res.width, res.height).c_str(), r.renderer.c_str(), r.frames);
  if (!res.error.empty()) {
    std::printf("  not measured: %s\n", res.error.c_str());
    return;
  }
  std::printf("  %-16s %6s %9s %9s %10s %10s %9s %6s %7s %7s\n", "section", "beat", "frame ms",
              "(a) empty", "(b) passes", "(c) replay", "frame/(c)", "draws", "GL calls",
              "replay=");
  // `emptyMs` belongs to the resolution, not to a section, so column (a) repeats the same value on
  // each row.
  for (const SectionTimes& s : res.times.sections) {
    std::printf("  %-16s %6.1f %9.2f %9.2f %10.2f %10.2f %9.3f %6ld %7ld %7s\n", s.name.c_str(),
                s.beat, s.frameMs, res.times.emptyMs, s.passesMs, s.replayMs, ratio(s),
                s.drawCalls, s.glCalls, s.replayMatches ? "same" : "DIFFERS");
  }
}

// Prints one row under the header that printResults has already written; the widths and the order
// of the values must match that header.
void printStartup(const StartupResult& s) {
  if (!s.error.empty()) {
    std::printf("  %-10s not measured: %s\n", sizeName(s.width, s.height).c_str(), s.error.c_str());
    return;
  }
  const StartupTimes& p = s.steps;
  std::printf("  %-10s %7.3f %7.3f %7.3f %7.3f %8.3f %8.3f %8.3f %7.3f %8.3f\n",
              sizeName(s.width, s.height).c_str(), s.total, s.launch, p.window, p.musicDecode,
              p.shaders, p.captions, p.targets, p.rest, p.firstFrame);
}

// --- JSON -----------------------------------------------------------------------------------

std::string quoted(const std::string& text) {
  // The surrounding quotes are added here, so callers pass plain text. Bytes from 0x80 up are
  // copied as they are, which keeps UTF-8 text intact.
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string number(double value) {
  // JSON has no NaN or infinity, so a missing figure passed as NAN comes out as null and the
  // document still parses.
  if (!std::isfinite(value)) return "null";
  char text[64];
  // Six significant digits are kept: 0.12345678 is written 0.123457, and 1234567 is written
  // 1.23457e+06.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Collects fields in the order they are added and joins them in text(). The adding methods return
// the object itself, so a temporary can be chained, but the chain must end in text() within the
// same expression because the reference dies with the temporary. Keys are not checked for
// duplicates.
class JsonObject {
 public:
  // `rawValue` must already be valid JSON, such as the result of number(), array() or another
  // object's text(); plain strings go through str() to be quoted.
  JsonObject& add(const std::string& key, const std::string& rawValue) {
    fields_.push_back(quoted(key) + ": " + rawValue);
    return *this;
  }
  JsonObject& num(const std::string& key, double value) { return add(key, number(value)); }
  JsonObject& str(const std::string& key, const std::string& value) { return add(key, quoted(value)); }
  JsonObject& flag(const std::string& key, bool value) { return add(key, value ? "true" : "false"); }
  // The overloads match the types eachFigure hands over: double, long and bool. A figure of type
  // int would fit all three equally well and fail to compile, so a new figure type needs an
  // overload of its own.
  JsonObject& figure(const std::string& key, double value) { return num(key, value); }
  JsonObject& figure(const std::string& key, long value) { return num(key, static_cast<double>(value)); }
  JsonObject& figure(const std::string& key, bool value) { return flag(key, value); }
  // Every figure of `measured` under the name it is reported by.
  template <typename Measured>
  JsonObject& figures(const Measured& measured) {
    // The overload is chosen for each figure when the lambda is instantiated, so a bool becomes
    // true or false and not 1 or 0.
    eachFigure(measured, [&](const char* name, const auto& value) { figure(name, value); });
    return *this;
  }
  std::string text() const {
    std::string out = "{";
    for (std::size_t n = 0; n < fields_.size(); ++n) out += (n ? ", " : "") + fields_[n];
    return out + "}";
  }

 private:
  std::vector<std::string> fields_;
};

// Items must be finished JSON. Each goes on its own line, and an empty list gives "[]" with no
// line break inside.
std::string array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t n = 0; n < items.size(); ++n) out += (n ? ",\n    " : "\n    ") + items[n];
  return out + (items.empty() ? "]" : "\n  ]");
}

// The error is an empty string when the measurement succeeded; a reader should look at it before
// using the sections.
std::string framesJson(const ResolutionFrames& res) {
  std::vector<std::string> sections;
  for (const SectionTimes& s : res.times.sections) {
    sections.push_back(JsonObject()
                           .str("section", s.name)
                           .num("beat", s.beat)
                           .figures(s)
                           .text());
  }
  return JsonObject()
      .str("size", sizeName(res.width, res.height))
      .str("error", res.error)
      .num("empty_ms", res.times.emptyMs)
      .add("sections", array(sections))
      .text();
}

std::string startupJson(const StartupResult& s) {
  return JsonObject()
      .str("size", sizeName(s.width, s.height))
      .str("error", s.error)
      .num("runs", s.runs)
      .num("total_s", s.total)
      .num("launch_s", s.launch)
      .figures(s.steps)
      .text();
}

std::string longRunJson(const LongRunOutput& out) {
  std::vector<std::string> samples;
  for (const LongRunSample& s : out.result.samples) {
    // The object counts are visited as part of the sample, so they land in the same flat object,
    // between "frame" and "resident_kb", and not in a nested one.
    samples.push_back(JsonObject().figures(s).text());
  }
  return JsonObject()
      .str("size", sizeName(out.width, out.height))
      .str("error", out.error)
      .figures(out.result)
      .add("samples", array(samples))
      .text();
}

}  // namespace

void printLongRun(const LongRunOutput& out) {
  std::printf("\nLong run at %s:\n", sizeName(out.width, out.height).c_str());
  if (!out.error.empty()) {
    std::printf("  not measured: %s\n", out.error.c_str());
    return;
  }
  std::printf("  %8s %8s %9s %13s %14s %9s %12s\n", "frame", "buffers", "textures",
              "framebuffers", "renderbuffers", "programs", "resident KB");
  for (const LongRunSample& s : out.result.samples) {
    std::printf("  %8ld %8ld %9ld %13ld %14ld %9ld %12ld\n", s.frame, s.objects.buffers,
                s.objects.textures, s.objects.framebuffers, s.objects.renderbuffers,
                s.objects.programs, s.residentKb);
  }
  std::printf("  %.1f s; GL objects and resident memory %s\n", out.result.seconds,
              out.result.flat ? "flat" : "NOT FLAT");
}

void printResults(const BenchResults& r) {
  for (const ResolutionFrames& res : r.resolutions) printFrames(res, r);

  // Guards front() below, which must not be called on an empty vector.
  if (!r.startups.empty()) {
    std::printf("\nStart-up to the first presented frame, seconds, median of %d fresh processes:\n",
                r.startups.front().runs);
    std::printf("  %-10s %7s %7s %7s %7s %8s %8s %8s %7s %8s\n", "size", "total", "launch",
                "window", "music", "shaders", "captions", "targets", "rest", "1st frame");
    for (const StartupResult& s : r.startups) printStartup(s);
  }

  const ClockResult& c = r.clock;
  std::printf("\nBeat clock on SDL's dummy audio driver, %.0f s of frames at %s:\n", c.seconds,
              sizeName(c.width, c.height).c_str());
  if (c.error.empty()) {
    const BeatClockQuality& q = c.quality;
    std::printf("  %ld increments, %.2f ms a frame; |music - wall| per increment: p50 %.3f ms, "
                "p99 %.3f ms, max %.3f ms; %ld backward steps; drift %+.2f ms\n",
                q.increments, q.frameMs, q.p50ErrorMs, q.p99ErrorMs, q.maxErrorMs,
                q.backwardSteps, q.driftMs);
  } else {
    std::printf("  not measured: %s\n", c.error.c_str());
  }

  std::printf("\nCPU frame time with Mesa's no-op driver (GALLIUM_NOOP=1) at %s:\n",
              sizeName(r.noop.width, r.noop.height).c_str());
  if (r.noop.error.empty()) {
    std::printf("  %-16s %9s %10s %10s\n", "section", "frame ms", "replay ms", "ours ms");
    // Results are matched to sections by position alone, so `frameMs` must follow the order of
    // benchSections(). The second bound keeps a longer list from indexing past the known sections.
    for (std::size_t n = 0; n < r.noop.frameMs.size() && n < benchSections().size(); ++n) {
      // A section without a replay time still gets its row: NAN carries through the subtraction,
      // so both columns print as nan.
      const double replay = n < r.noop.replayMs.size() ? r.noop.replayMs[n] : NAN;
      std::printf("  %-16s %9.2f %10.2f %10.2f\n", benchSections()[n].name.c_str(), r.noop.frameMs[n],
                  replay, r.noop.frameMs[n] - replay);
    }
  } else {
    std::printf("  not measured: %s\n", r.noop.error.c_str());
  }

  const CallgrindProfile& p = r.callgrind;
  // Tested before `ran`, so a deliberate skip is not reported as a failed measurement.
  if (r.callgrindSkipped) {
    std::printf("\ncallgrind: skipped\n");
  } else if (!p.ran) {
    std::printf("\ncallgrind: not measured: %s\n", p.error.c_str());
  } else {
    // Percentage of the total, for example 50 of 200 instructions gives 25.0; a total of zero
    // gives 0 and avoids the division.
    const auto share = [&](double v) { return p.total > 0 ? 100.0 * v / p.total : 0.0; };
    std::printf("\nInstructions per frame inside drawFrameAt at beat %.1f (callgrind, no-op driver, "
                "%d frames):\n  total %.0f; our code %.0f (%.1f%%), libm %.0f (%.1f%%), "
                "libc/libstdc++ %.0f (%.1f%%), GL %.0f (%.1f%%), other %.0f (%.1f%%)\n",
                p.beat, p.frames, p.total, p.ours, share(p.ours), p.libm, share(p.libm), p.libc,
                share(p.libc), p.gl, share(p.gl), p.other, share(p.other));
    std::printf("  our heaviest functions (self instructions per frame):\n");
    for (const FunctionCost& f : p.heaviest) {
      std::printf("  %12.0f  %s  (%s)\n", f.perFrame, f.function.c_str(), f.file.c_str());
    }
  }

  if (r.hasLongRun) printLongRun(r.longRun);

  std::printf("\nTargets:\n");
  // Measured here means that at least one resolution was tried, so a resolution that failed shows
  // as MISSED, unlike the two goals below.
  std::printf("  overhead ratio frame/(c) <= %.2f in every section: %s\n", targetOverheadRatio,
              verdict(!r.resolutions.empty(), overheadMet(r)));
  // Null when that size was not measured successfully; the line then ends in nan after "not
  // measured".
  const StartupResult* big = startupAt(r, 1920, 1080);
  std::printf("  start-up <= %.1f s at 1920x1080: %s (%.3f s)\n", targetStartupSeconds,
              verdict(big != nullptr, startupMet(r)), big ? big->total : NAN);
  std::printf("  beat clock p99 error <= %.2f ms, no backward step: %s\n", targetClockP99Ms,
              verdict(r.clock.error.empty(), clockMet(r)));
}

// Uses the same "section" and "beat" keys as the frame results, so the two can be matched up.
std::string sectionsJson() {
  std::vector<std::string> sections;
  for (const BenchSection& s : benchSections()) {
    sections.push_back(JsonObject().str("section", s.name).num("beat", s.beat).text());
  }
  return array(sections) + "\n";
}

std::string resultsJson(const BenchResults& r) {
  std::vector<std::string> frames, startups, noop, heaviest;
  for (const ResolutionFrames& res : r.resolutions) frames.push_back(framesJson(res));
  for (const StartupResult& s : r.startups) startups.push_back(startupJson(s));
  // Same pairing by position as in printResults; a missing replay time becomes null.
  for (std::size_t n = 0; n < r.noop.frameMs.size() && n < benchSections().size(); ++n) {
    noop.push_back(JsonObject()
                       .str("section", benchSections()[n].name)
                       .num("frame_ms", r.noop.frameMs[n])
                       .num("replay_ms", n < r.noop.replayMs.size() ? r.noop.replayMs[n] : NAN)
                       .text());
  }
  for (const FunctionCost& f : r.callgrind.heaviest) {
    heaviest.push_back(JsonObject().str("function", f.function).str("file", f.file).num("per_frame", f.perFrame).text());
  }
  const CallgrindProfile& p = r.callgrind;
  // A named object, unlike the chained temporaries elsewhere, because "long_run" is added only on
  // a condition.
  JsonObject root;
  root.str("date", r.date)
      .str("renderer", r.renderer)
      .num("timed_frames", r.frames)
      .add("frames", array(frames))
      .add("startup", array(startups))
      .add("beat_clock", JsonObject()
                             .str("error", r.clock.error)
                             .str("size", sizeName(r.clock.width, r.clock.height))
                             .num("seconds", r.clock.seconds)
                             .figures(r.clock.quality)
                             .text())
      .add("noop_driver", JsonObject()
                              .str("error", r.noop.error)
                              .str("size", sizeName(r.noop.width, r.noop.height))
                              .add("sections", array(noop))
                              .text())
      .add("callgrind", JsonObject()
                            .flag("ran", p.ran)
                            .str("error", r.callgrindSkipped ? "skipped" : p.error)
                            .num("beat", p.beat)
                            .num("frames", p.frames)
                            .num("total_per_frame", p.total)
                            .num("ours_per_frame", p.ours)
                            .num("libm_per_frame", p.libm)
                            .num("libc_per_frame", p.libc)
                            .num("gl_per_frame", p.gl)
                            .num("other_per_frame", p.other)
                            .add("heaviest", array(heaviest))
                            .text());
  // The key is left out altogether when there was no long run, so readers must allow for its
  // absence.
  if (r.hasLongRun) root.add("long_run", longRunJson(r.longRun));
  // Plain booleans cannot tell a missed goal from an unmeasured one: both are false, and the error
  // fields above show which it was.
  root.add("targets", JsonObject()
                          .flag("overhead_ratio_met", overheadMet(r))
                          .flag("startup_met", startupMet(r))
                          .flag("beat_clock_met", clockMet(r))
                          .text());
  return root.text() + "\n";
}
