/*
 * Processes complete buses one frame after another. The filters, the ducking and the limiter
 * change the given bus in place, while the reverb and the echo read a send bus and add only their
 * wet signal to a second one. Delay lines, filters and gain followers are local to a call, so
 * nothing carries over to the next call and a bus has to be passed whole rather than in blocks.
 * The arithmetic runs in double and is narrowed to float where the in-place effects store a
 * sample.
 */
#include "tools/synth/effects.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/synth/dsp.h"

namespace synth {
namespace {

// Feedback comb filter with a one-pole low-pass in its loop.
class Comb {
 public:
  explicit Comb(std::size_t length) : buffer_(length, 0.0) {}
  // The slot is read before it is overwritten, so the delay is exactly the buffer's length. The
  // low-pass sits only in the feedback path: the first echo comes out undamped and each further
  // round loses more treble. `feedback` has to stay below 1 for the tail to die away.
  double process(double input, double feedback, double damping) {
    const double out = buffer_[index_];
    store_ = out * (1.0 - damping) + store_ * damping;
    buffer_[index_] = input + store_ * feedback;
    if (++index_ == buffer_.size()) index_ = 0;
    return out;
  }

 private:
  std::vector<double> buffer_;
  std::size_t index_ = 0;
  double store_ = 0.0;
};

// Schroeder all-pass with gain 1/2.
class AllPass {
 public:
  explicit AllPass(std::size_t length) : buffer_(length, 0.0) {}
  // A single 1 fed in comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer length
  // apart.
  double process(double input) {
    const double delayed = buffer_[index_];
    buffer_[index_] = input + delayed * 0.5;
    if (++index_ == buffer_.size()) index_ = 0;
    return delayed - input;
  }

 private:
  std::vector<double> buffer_;
  std::size_t index_ = 0;
};

constexpr std::size_t combLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::size_t allPassLengths[4] = {556, 441, 341, 225};
constexpr std::size_t stereoSpread = 23;

}  // namespace

void lowpassBus(Bus& bus, const std::function<double(std::int64_t)>& cutoffAt, double resonance) {
  Svf left, right;
  for (std::int64_t i = 0; i < bus.frames(); ++i) {
    // Called once a frame in rising order, and both channels share the result, so the stereo image
    // does not shift during a sweep.
    const double cutoff = cutoffAt(i);
    left.set(cutoff, resonance);
    right.set(cutoff, resonance);
    const auto k = static_cast<std::size_t>(i);
    bus.left[k] = static_cast<float>(left.lowpass(bus.left[k]));
    bus.right[k] = static_cast<float>(right.lowpass(bus.right[k]));
  }
}

void highpassBus(Bus& bus, double cutoff) {
  Svf left, right;
  left.set(cutoff, 0.3);
  right.set(cutoff, 0.3);
  for (std::size_t k = 0; k < bus.left.size(); ++k) {
    bus.left[k] = static_cast<float>(left.highpass(bus.left[k]));
    bus.right[k] = static_cast<float>(right.highpass(bus.right[k]));
  }
}

void duckBus(Bus& bus, const std::vector<float>& amount, double depth) {
  // Frames beyond the end of `amount` keep their level.
  const std::size_t n = std::min(bus.left.size(), amount.size());
  for (std::size_t k = 0; k < n; ++k) {
    const double g = 1.0 - depth * amount[k];
    bus.left[k] = static_cast<float>(bus.left[k] * g);
    bus.right[k] = static_cast<float>(bus.right[k] * g);
  }
}

void addReverb(const Bus& send, Bus& out, double room, double damping) {
  std::vector<Comb> combsL, combsR;
  std::vector<AllPass> passesL, passesR;
  for (std::size_t length : combLengths) {
    combsL.emplace_back(length);
    combsR.emplace_back(length + stereoSpread);
  }
  for (std::size_t length : allPassLengths) {
    passesL.emplace_back(length);
    passesR.emplace_back(length + stereoSpread);
  }
  // Maps `room` 0..1 to 0.7..0.98, below 1 so that the combs decay.
  const double feedback = 0.7 + 0.28 * room;
  const double inputGain = 0.015;
  Svf lowCut;  // keeps the low end out of the tail
  lowCut.set(250.0, 0.0);
  for (std::int64_t i = 0; i < send.frames(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double input = lowCut.highpass((send.left[k] + send.right[k]) * inputGain);
    double l = 0.0, r = 0.0;
    for (std::size_t c = 0; c < 8; ++c) {
      l += combsL[c].process(input, feedback, damping);
      r += combsR[c].process(input, feedback, damping);
    }
    for (std::size_t a = 0; a < 4; ++a) {
      l = passesL[a].process(l);
      r = passesR[a].process(r);
    }
    out.add(i, l, r);
  }
}

void addPingPongDelay(const Bus& send, Bus& out, std::int64_t delayFrames, double feedback,
                      double tone) {
  // Must be at least 1, because the loop reads slot 0 before it checks the index.
  const auto length = static_cast<std::size_t>(delayFrames);
  std::vector<double> lineL(length, 0.0), lineR(length, 0.0);
  OnePole damp{onePoleCoefficient(tone), 0.0};
  std::size_t index = 0;
  for (std::int64_t i = 0; i < send.frames(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double input = (send.left[k] + send.right[k]) * 0.5;
    const double echoL = lineL[index];
    const double echoR = lineR[index];
    // The lines feed each other crosswise: new input enters only the left one, and the right one
    // repeats what the left just played. A 1 at frame 0 with feedback 0.5 and a delay of d gives 1
    // on the left at d, 0.5 on the right at 2d, then a low-passed 0.25 on the left at 3d.
    lineL[index] = input + damp.process(echoR) * feedback;
    lineR[index] = echoL * feedback;
    if (++index == length) index = 0;
    out.add(i, echoL, echoR);
  }
}

void limitBus(Bus& bus, double ceiling, int lookahead, double release) {
  const std::size_t n = bus.left.size();
  const auto window = static_cast<std::size_t>(lookahead);
  // Gain each frame needs on its own.
  std::vector<double> needed(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double peak = std::max(std::fabs(static_cast<double>(bus.left[k])),
                                 std::fabs(static_cast<double>(bus.right[k])));
    // With a ceiling of 0.5, a peak of 0.8 needs a gain of 0.625. Both channels share the louder
    // one's gain, which keeps the balance.
    needed[k] = peak > ceiling ? ceiling / peak : 1.0;
  }
  // held[k] = min(needed[k .. k + window]) by a monotonic queue, then a release that can only
  // lower it: held[k] <= needed[j] for every j in [k, k + window].
  std::vector<double> held(n);
  // Frame indices whose needed gains rise from front to back, so the front is the window's
  // minimum. Each frame enters once, which keeps the cost linear whatever the window.
  std::deque<std::size_t> queue;
  const double recover = 1.0 - decayFactor(release);
  double last = 1.0;
  for (std::size_t k = 0, next = 0; k < n; ++k) {
    for (; next < n && next <= k + window; ++next) {
      while (!queue.empty() && needed[queue.back()] >= needed[next]) queue.pop_back();
      queue.push_back(next);
    }
    while (queue.front() < k) queue.pop_front();
    // A drop takes effect at once, while a rise covers only the fraction `recover` of the distance
    // to 1 in each frame.
    last = std::min(needed[queue.front()], last + (1.0 - last) * recover);
    held[k] = last;
  }
  // The mean of held[k - window .. k] (of those frames that exist) is at most needed[k]:
  // each of those frames' windows covers k. The mean ramps the gain smoothly.
  double sum = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    sum += held[k];
    // Drops the frame that has left the window. With a lookahead of 2, frame 3 removes held[0] and
    // averages frames 1 to 3, while frame 0 averages only itself.
    if (k > window) sum -= held[k - window - 1];
    const double count = static_cast<double>(std::min(k + 1, window + 1));
    const double gain = sum / count;
    bus.left[k] = static_cast<float>(bus.left[k] * gain);
    bus.right[k] = static_cast<float>(bus.right[k] * gain);
  }
}

}  // namespace synth
