#pragma once
// Sample-level building blocks of the synthesizer. Every function here uses only IEEE
// addition, multiplication, division, floor and ldexp, which round the same way on every
// build; the C library's transcendental functions (sin, exp, tan, tanh) are not used, so the
// rendered samples do not depend on the C library's version or on the optimisation level.
#include <cstdint>

namespace synth {

inline constexpr int sampleRate = 44100;            // Hz
inline constexpr std::int64_t samplesPerBeat = 17640;  // 150 beats a minute
inline constexpr double pi = 3.14159265358979323846;

// The sample at which a beat time starts, rounded to the nearest sample.
std::int64_t sampleAt(double beat);

// sin(2π·turns); accurate to about 1e-11 for any argument.
double sinTurns(double turns);
// e^x; accurate to a few units in the last place for |x| < 700.
double expo(double x);
// 2^x.
double pow2(double x);
// Amplitude factor of a level in decibels.
double dbGain(double decibels);
// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz); fractional notes bend.
double noteHz(double note);
// Smooth saturation: odd, slope 1 at 0, approaches ±1; tanh computed from expo.
double softClip(double x);
// Per-sample multiplier of an exponential decay with the given time constant in seconds.
double decayFactor(double seconds);

// A fixed-seed pseudo-random generator (xorshift64*). The same seed gives the same sequence
// on every build.
class Rng {
 public:
  explicit Rng(std::uint64_t seed);
  std::uint64_t next();
  double bipolar();  // uniform in [-1, 1)
  double unit();     // uniform in [0, 1)

 private:
  std::uint64_t state_;
};

// A 64-bit mix of two values, for seeding one generator per note.
std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b);

// Band-limited sawtooth and pulse by polyBLEP. `phase` in turns [0, 1), `step` in turns a
// sample (frequency / sample rate).
double sawBlep(double phase, double step);
double pulseBlep(double phase, double step, double width);

// A phase accumulator in turns.
struct Phasor {
  double phase = 0.0;  // turns, [0, 1)
  // Returns the phase before advancing by `step` turns.
  double advance(double step) {
    double current = phase;
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    return current;
  }
};

// Topology-preserving state-variable filter (trapezoidal integration): stable under
// per-sample cutoff changes.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  // `cutoff` in Hz (clamped below Nyquist), `resonance` 0 (none) to about 0.95.
  void set(double cutoff, double resonance);
  Out process(double input);
  double lowpass(double input) { return process(input).low; }
  double bandpass(double input) { return process(input).band; }
  double highpass(double input) { return process(input).high; }

 private:
  double a1_ = 1.0, a2_ = 0.0, a3_ = 0.0, k_ = 2.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole low-pass smoother; `coefficient` in (0, 1], 1 passes the input unchanged.
struct OnePole {
  double coefficient = 1.0;
  double state = 0.0;
  double process(double input) {
    state += (input - state) * coefficient;
    return state;
  }
};
// The one-pole coefficient for a -3 dB cutoff in Hz.
double onePoleCoefficient(double cutoff);

// Amplitude envelope of a note: a linear attack from 0, exponential decay towards a sustain
// level, and a linear release to exactly 0 at the note's end, so no note starts or stops
// with a step.
struct Envelope {
  double attack = 0.005;   // seconds
  double decay = 0.2;      // seconds, time constant
  double sustain = 1.0;    // level 0..1
  double release = 0.02;   // seconds, ends exactly at the note's last sample
  // Level at `t` seconds into a note that lasts `length` seconds (release included).
  double at(double t, double length) const;
};

}  // namespace synth
