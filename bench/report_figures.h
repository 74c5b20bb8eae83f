#pragma once
// The name of each figure of a measurement, one list per struct. A child reports a figure under
// its name, the parent reads it back by that name and the results' JSON names it so: all three
// walk the same list, so a figure cannot be read as another whatever the order it was written in.
#include <concepts>
#include <type_traits>

#include "bench/beat_clock_quality.h"
#include "bench/child_process.h"
#include "bench/frame_times.h"
#include "bench/long_run.h"
#include "bench/startup_steps.h"

// `Held` is `Plain` or `const Plain`: one list serves writing and reading.
template <typename Held, typename Plain>
concept HeldAs = std::same_as<std::remove_const_t<Held>, Plain>;

// visit(name, figure) for each name and figure of the pairs, in order.
template <typename Visit, typename Figure, typename... Rest>
void visitPairs(Visit& visit, const char* name, Figure& figure, Rest&... rest) {
  visit(name, figure);
  if constexpr (sizeof...(rest) > 0) visitPairs(visit, rest...);
}

// Each eachFigure calls visit(name, figure) for every figure, in the order the JSON lists them.
template <HeldAs<SectionTimes> Times, typename Visit>
void eachFigure(Times& s, Visit&& visit) {
  visitPairs(visit, "frame_ms", s.frameMs, "passes_ms", s.passesMs, "replay_ms", s.replayMs,
             "overhead_ratio", s.overheadRatio, "replay_matches", s.replayMatches,
             "draw_calls", s.drawCalls, "gl_calls", s.glCalls);
}

// The steps measured; `music` (whether to start the music) is an input, not a figure.
template <HeldAs<StartupTimes> Times, typename Visit>
void eachFigure(Times& s, Visit&& visit) {
  visitPairs(visit, "window_s", s.window, "music_s", s.musicDecode, "shaders_s", s.shaders,
             "captions_s", s.captions, "targets_s", s.targets, "rest_s", s.rest, "first_frame_s", s.firstFrame);
}

template <HeldAs<BeatClockQuality> Quality, typename Visit>
void eachFigure(Quality& q, Visit&& visit) {
  visitPairs(visit, "increments", q.increments, "frame_ms", q.frameMs,
             "p50_error_ms", q.p50ErrorMs, "p99_error_ms", q.p99ErrorMs, "max_error_ms", q.maxErrorMs,
             "backward_steps", q.backwardSteps, "drift_ms", q.driftMs);
}

template <HeldAs<GlObjectCounts> Counts, typename Visit>
void eachFigure(Counts& c, Visit&& visit) {
  visitPairs(visit, "buffers", c.buffers, "textures", c.textures, "framebuffers", c.framebuffers,
             "renderbuffers", c.renderbuffers, "programs", c.programs);
}

template <HeldAs<LongRunSample> Sample, typename Visit>
void eachFigure(Sample& s, Visit&& visit) {
  visitPairs(visit, "frame", s.frame);
  eachFigure(s.objects, visit);
  visitPairs(visit, "resident_kb", s.residentKb);
}

// The run's outcome; its samples are reports of their own.
template <HeldAs<LongRunResult> Result, typename Visit>
void eachFigure(Result& r, Visit&& visit) {
  visitPairs(visit, "seconds", r.seconds, "flat", r.flat);
}

// The figures of `measured`, after those already in `fields`.
template <typename Measured>
ReportFields figuresOf(const Measured& measured, ReportFields fields = {}) {
  eachFigure(measured, [&](const char* name, const auto& figure) { fields.add(name, figure); });
  return fields;
}

// Every figure of `measured` from the report; throws ReportError for one it lacks.
template <typename Measured>
void readFigures(const Report& report, Measured& measured) {
  eachFigure(measured, [&](const char* name, auto& figure) { report.read(name, &figure); });
}
