/*
 * Turns beats into samples and supplies the elementary functions, random numbers, oscillators,
 * filter and envelope for the synthesis. sinTurns and expo sum their own series, and the pitch,
 * gain, decay and filter functions build on them, so their results do not hang on the math
 * library's sin or exp. Rng and Svf keep state from call to call, so the order of their calls
 * shapes the output.
 */
#include "tools/synth/dsp.h"

#include <cmath>

namespace synth {

std::int64_t sampleAt(double beat) {
  return static_cast<std::int64_t>(std::floor(beat * static_cast<double>(samplesPerBeat) + 0.5));
}

double sinTurns(double turns) {
  // Reduce to p in [-1/4, 1/4] turn, where sin is odd and the Taylor series converges fast.
  double p = turns - std::floor(turns);
  // 0.7 turns becomes -0.3 here and -0.2 below, which has the same sine.
  if (p > 0.5) p -= 1.0;
  if (p > 0.25) {
    p = 0.5 - p;
  } else if (p < -0.25) {
    p = -0.5 - p;
  }
  const double x = 2.0 * pi * p;
  const double x2 = x * x;
  // x - x^3/3! + ... - x^15/15!, Horner form.
  double s = -1.0 / 1307674368000.0;
  s = s * x2 + 1.0 / 6227020800.0;
  s = s * x2 - 1.0 / 39916800.0;
  s = s * x2 + 1.0 / 362880.0;
  s = s * x2 - 1.0 / 5040.0;
  s = s * x2 + 1.0 / 120.0;
  s = s * x2 - 1.0 / 6.0;
  s = s * x2 + 1.0;
  return s * x;
}

double expo(double x) {
  if (x < -700.0) return 0.0;
  if (x > 700.0) x = 700.0;
  // x = k·ln2 + r with |r| <= ln2/2; ln2 split in two so that k·ln2High is exact.
  constexpr double ln2High = 0.693147180369123816490;
  constexpr double ln2Low = 1.90821492927058770002e-10;
  const double k = std::floor(x / 0.69314718055994530942 + 0.5);
  const double r = (x - k * ln2High) - k * ln2Low;
  // Taylor series to r^13/13! in Horner form: 1 + r(1 + r/2(1 + r/3(...))).
  double p = 1.0;
  for (int n = 13; n >= 1; --n) p = 1.0 + p * r / n;
  return std::ldexp(p, static_cast<int>(k));
}

double pow2(double x) { return expo(x * 0.69314718055994530942); }

double dbGain(double decibels) { return expo(decibels * (2.30258509299404568402 / 20.0)); }

double noteHz(double note) { return 440.0 * pow2((note - 69.0) / 12.0); }

// This is tanh: (e^2x - 1) / (e^2x + 1), rewritten so that the exponential appears once.
double softClip(double x) {
  if (x > 20.0) return 1.0;
  if (x < -20.0) return -1.0;
  return 1.0 - 2.0 / (expo(2.0 * x) + 1.0);
}

double decayFactor(double seconds) { return expo(-1.0 / (seconds * sampleRate)); }

// A zero state would stay zero through the shifts and xors, so seed 0 is replaced.
Rng::Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

std::uint64_t Rng::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

// The top 53 bits, as many as a double holds, divided by 2^53: 0 is possible, 1 is not.
double Rng::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::bipolar() { return unit() * 2.0 - 1.0; }

std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
  // splitmix64 finaliser over the combined value.
  std::uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {
// The polyBLEP residual that smooths a unit step at phase 0 over one sample on each side.
double blep(double t, double step) {
  if (t < step) {
    t /= step;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - step) {
    t = (t - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

double sawBlep(double phase, double step) { return 2.0 * phase - 1.0 - blep(phase, step); }

// `falling` is the phase counted from the falling edge: with width 0.25, phase 0.3 gives 1.05 and
// wraps to 0.05. The step up at 0 adds its residual and the step down subtracts it.
double pulseBlep(double phase, double step, double width) {
  double falling = phase + 1.0 - width;
  if (falling >= 1.0) falling -= 1.0;
  return (phase < width ? 1.0 : -1.0) + blep(phase, step) - blep(falling, step);
}

void Svf::set(double cutoff, double resonance) {
  const double nyquistGuard = 0.45 * sampleRate;
  // The tangent grows without bound towards half the sample rate, so the cutoff stops short of it.
  if (cutoff > nyquistGuard) cutoff = nyquistGuard;
  if (cutoff < 10.0) cutoff = 10.0;
  const double half = cutoff / sampleRate * 0.5;  // turns of π·fc/fs
  const double g = sinTurns(half) / sinTurns(half + 0.25);  // tan(π·fc/fs)
  k_ = 2.0 - 2.0 * resonance;
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

// `ic1_` and `ic2_` carry the filter from sample to sample. Svf::set leaves them alone, so the
// cutoff can move while a note sounds.
Svf::Out Svf::process(double input) {
  const double v3 = input - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, input - k_ * v1 - v2};
}

double onePoleCoefficient(double cutoff) { return 1.0 - expo(-2.0 * pi * cutoff / sampleRate); }

double Envelope::at(double t, double length) const {
  if (t < 0.0 || t >= length) return 0.0;
  double level = 1.0;
  // An attack of 0 skips this branch, as t is not negative here, and so is not divided by.
  if (t < attack) {
    level = t / attack;
  } else {
    level = sustain + (1.0 - sustain) * expo(-(t - attack) / decay);
  }
  const double releaseStart = length - release;
  // Release scales whatever level has been reached: with length 1 and release 0.2, t = 0.9 halves
  // it.
  if (t > releaseStart) level *= (length - t) / release;
  return level;
}

}  // namespace synth
