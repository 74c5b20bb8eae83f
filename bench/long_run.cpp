/*
 * Draws frames in repeated sweeps over the timeline and, at chosen frames, counts the live GL
 * objects and reads the resident memory. The samples are judged after the last frame: object
 * counts are compared with the first sample, memory with the first sample after settling. It needs
 * a current GL context.
 */
#include "bench/long_run.h"

#include <GL/glew.h>

#include <cstdio>

#include "bench/startup_steps.h"
#include "os/memory.h"
#include "show/frame.h"
#include "window/window.h"

namespace {

constexpr long framesPerSweep = 2500;
constexpr double beatStep = 304.0 / framesPerSweep;  // 0.1216: the last frame shows 303.88

long residentKb() {
  const std::int64_t bytes = platform::residentBytes();
  return bytes < 0 ? -1 : static_cast<long>(bytes / 1024);
}

// Live names of one kind of object. Names are small integers: whether the driver reuses freed
// names or counts on, every live name lies below the next free one or below the peak live count,
// so a scan far past both finds them all.
template <typename IsObject>
long countLive(IsObject isObject, GLuint nextFree) {
  // A nextFree of 0 scans names 1 to 8191, one of 5000 scans up to 9095. Name 0 is never an
  // object.
  const GLuint limit = (nextFree > 4096 ? nextFree : 4096) + 4096;
  long live = 0;
  for (GLuint name = 1; name < limit; ++name) live += isObject(name) == GL_TRUE;
  return live;
}

GLuint nextFreeBuffer() {
  GLuint probe = 0;
  glGenBuffers(1, &probe);
  // The name is never bound, so no buffer is created and the probe does not change the count.
  glDeleteBuffers(1, &probe);
  return probe;
}

GLuint nextFreeTexture() {
  GLuint probe = 0;
  glGenTextures(1, &probe);
  glDeleteTextures(1, &probe);
  return probe;
}

GlObjectCounts countObjects() {
  GlObjectCounts counts;
  counts.buffers = countLive([](GLuint n) { return glIsBuffer(n); }, nextFreeBuffer());
  counts.textures = countLive([](GLuint n) { return glIsTexture(n); }, nextFreeTexture());
  counts.framebuffers = countLive([](GLuint n) { return glIsFramebuffer(n); }, 0);
  counts.renderbuffers = countLive([](GLuint n) { return glIsRenderbuffer(n); }, 0);
  counts.programs = countLive([](GLuint n) { return glIsProgram(n); }, 0);
  return counts;
}

LongRunSample sample(long frame) {
  glFinish();
  return LongRunSample{frame, countObjects(), residentKb()};
}

}  // namespace

LongRunResult runLongRun(long frames) {
  LongRunResult result;
  const double start = monotonicSeconds();
  // 10,000 frames give samples after frames 1, 2500, 5000, 7500 and 10,000. Below 4 frames the
  // division would give 0, and the remainder below would divide by it.
  const long step = frames >= 4 ? frames / 4 : 1;
  platform::Message message;
  for (long n = 0; n < frames; ++n) {
    drawFrameAt(static_cast<double>(n % framesPerSweep) * beatStep);
    while (platform::peekMessage(message)) {
    }
    const long drawn = n + 1;
    if (drawn == 1 || drawn == longRunSettleFrames || drawn % step == 0 || drawn == frames) {
      if (result.samples.empty() || result.samples.back().frame != drawn) {
        result.samples.push_back(sample(drawn));
      }
    }
  }
  result.seconds = monotonicSeconds() - start;

  // A run without frames has no samples and does not count as flat.
  result.flat = !result.samples.empty();
  const LongRunSample* settled = nullptr;
  for (const LongRunSample& s : result.samples) {
    if (!(s.objects == result.samples.front().objects)) result.flat = false;
    if (s.frame >= longRunSettleFrames && !settled) settled = &s;
  }
  // Only growth counts against the run. One that ends before the settling frames leaves settled
  // null, and its memory is not judged.
  if (settled && result.samples.back().residentKb - settled->residentKb > longRunToleranceKb) {
    result.flat = false;
  }
  return result;
}
