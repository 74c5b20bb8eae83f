/*
 * Renders each note in a loop over its frames: phase accumulators, seeded noise or both form a
 * source, filters and envelopes shape it, and the result is added to the bus at `start + i`. The
 * percussion and the ring have built-in lengths, while the riser and the pitched notes last for
 * the `frames` they are given. Level envelopes are mostly computed from the time `t`, so they need
 * no state. The order of draws from a generator is part of a sound, because it decides which
 * random number lands where.
 */
#include "tools/synth/instruments.h"

#include "tools/synth/dsp.h"

namespace synth {
namespace {

constexpr double secondsPerFrame = 1.0 / sampleRate;

// Truncates to whole frames: 0.5 s gives 22050.
std::int64_t framesOf(double seconds) { return static_cast<std::int64_t>(seconds * sampleRate); }

// Linear ramps at both ends of a note of `length` seconds: 0 at t = 0, 1 after `in` seconds,
// back to 0 at t = length over the last `out` seconds.
double edges(double t, double length, double in, double out) {
  double g = 1.0;
  if (t < in) g = t / in;
  if (t > length - out) g *= (length - t) / out;
  return g < 0.0 ? 0.0 : g;
}

// Exponential decay with time constant `tau` seconds, switched on at `from` with a short
// linear ramp of `ramp` seconds.
double strike(double t, double from, double ramp, double tau) {
  if (t < from) return 0.0;
  const double u = t - from;
  return (u < ramp ? u / ramp : 1.0) * expo(-u / tau);
}

// The six square-wave partials of the metallic cymbal tone, Hz.
constexpr double metalPartials[6] = {348.0, 517.5, 628.3, 888.6, 918.0, 1360.0};

struct Metal {
  Phasor phases[6];
  // Takes six numbers from the caller's generator to scatter the starting phases, so it has to be
  // built before the noise is drawn for a given seed to keep its sound.
  explicit Metal(Rng& rng) {
    for (Phasor& p : phases) p.phase = rng.unit();
  }
  double next() {
    double sum = 0.0;
    for (int k = 0; k < 6; ++k) {
      const double step = metalPartials[k] / sampleRate;
      sum += pulseBlep(phases[k].advance(step), step, 0.5);
    }
    // Averaging keeps the sum of six waves at about the level of one.
    return sum / 6.0;
  }
};

}  // namespace

void playKick(Bus& bus, std::int64_t start, double velocity) {
  const double length = 0.34;
  const std::int64_t frames = framesOf(length);
  Phasor body;
  Svf click;
  click.set(3500.0, 0.2);
  // There is no seed parameter: the start frame seeds the click, so kicks at different positions
  // get different noise and a repeated render gets the same.
  Rng rng(mixSeed(static_cast<std::uint64_t>(start), 1));
  const double pitchDecay = decayFactor(0.03);
  const double ampDecay = decayFactor(0.18);
  const double clickDecay = decayFactor(0.0015);
  const double drive = 1.8;
  // Scales the saturated tone so that a full-level input of 1 comes out as 1 again, whatever the
  // drive.
  const double driveNorm = 1.0 / softClip(drive);
  double pitchEnv = 1.0, ampEnv = 1.0, clickEnv = 1.0;
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    // Starts at 200 Hz and has fallen to about 103 Hz after one time constant of 0.03 s.
    const double freq = 46.0 + 154.0 * pitchEnv;
    const double tone = sinTurns(body.advance(freq / sampleRate)) * ampEnv;
    const double tick = click.highpass(rng.bipolar()) * clickEnv;
    // The envelopes step after they are used, so the first frame gets their full value of 1.
    pitchEnv *= pitchDecay;
    ampEnv *= ampDecay;
    clickEnv *= clickDecay;
    const double y = softClip(drive * tone) * driveNorm + 0.12 * tick;
    bus.addMono(start + i, y * edges(t, length, 0.0006, 0.05) * velocity, 0.0);
  }
}

void playClap(Bus& bus, std::int64_t start, double velocity, std::uint64_t seed) {
  const double length = 0.5;
  const std::int64_t frames = framesOf(length);
  Rng rng(seed);
  Svf bandL, bandR;
  bandL.set(1250.0, 0.45);
  bandR.set(1350.0, 0.45);
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    // The first three strikes die out within milliseconds and form the separate bursts; the
    // fourth, with its much longer time constant of 0.13 s, is the tail.
    const double env = strike(t, 0.0, 0.0003, 0.0045) + strike(t, 0.0095, 0.0003, 0.0045) +
                       strike(t, 0.0195, 0.0003, 0.005) + 0.75 * strike(t, 0.0285, 0.001, 0.13);
    // Noise common to both sides holds the clap near the centre, and the quieter private noise of
    // each side adds the width. The draws are separate statements in the order common, left,
    // right, which fixes the sequence.
    const double common = rng.bipolar();
    const double l = bandL.bandpass(common * 0.8 + rng.bipolar() * 0.45);
    const double r = bandR.bandpass(common * 0.8 + rng.bipolar() * 0.45);
    const double g = 2.2 * env * edges(t, length, 0.0003, 0.04) * velocity;
    bus.add(start + i, l * g, r * g);
  }
}

void playSnare(Bus& bus, std::int64_t start, double velocity, std::uint64_t seed) {
  const double length = 0.32;
  const std::int64_t frames = framesOf(length);
  Rng rng(seed);
  Phasor low, high;
  Svf hissL, hissR;
  hissL.set(1800.0, 0.1);
  hissR.set(1900.0, 0.1);
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    const double toneEnv = expo(-t / 0.055);
    const double tone = (0.6 * sinTurns(low.advance(185.0 / sampleRate)) +
                         0.3 * sinTurns(high.advance(330.0 / sampleRate))) * toneEnv;
    // Decays half as fast as the tones, so the hiss outlasts them. Neither envelope has an attack;
    // `edges` supplies it below.
    const double noiseEnv = 0.7 * expo(-t / 0.11);
    const double common = rng.bipolar();
    const double l = hissL.highpass(common + 0.3 * rng.bipolar()) * noiseEnv;
    const double r = hissR.highpass(common + 0.3 * rng.bipolar()) * noiseEnv;
    const double g = edges(t, length, 0.0005, 0.03) * velocity;
    bus.add(start + i, (tone + l) * g, (tone + r) * g);
  }
}

void playHat(Bus& bus, std::int64_t start, double velocity, bool open, double pan,
             std::uint64_t seed) {
  const double length = open ? 0.5 : 0.12;
  const double tau = open ? 0.16 : 0.03;
  const std::int64_t frames = framesOf(length);
  Rng rng(seed);
  // Built before the loop, as its phases come from the same generator as the noise.
  Metal metal(rng);
  Svf band, high;
  band.set(9500.0, 0.3);
  high.set(7000.0, 0.0);
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    const double source = metal.next() + 0.6 * rng.bipolar();
    const double y = high.highpass(band.bandpass(source));
    // `strike` already ramps up from 0, so `edges` gets an `in` of 0 and handles only the end.
    const double env = strike(t, 0.0, 0.0004, tau) * edges(t, length, 0.0, 0.03);
    bus.addMono(start + i, 1.6 * y * env * velocity, pan);
  }
}

void playCrash(Bus& bus, std::int64_t start, double velocity, std::uint64_t seed) {
  const double length = 2.8;
  const std::int64_t frames = framesOf(length);
  Rng rng(seed);
  Metal metal(rng);
  Svf highL, highR;
  highL.set(4200.0, 0.15);
  highR.set(4600.0, 0.15);
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    // A fast decay for the hit and a slow one for the wash, half each: at 0.12 s the sum is about
    // 0.18 + 0.44 = 0.62. The last 0.4 s fade out what is still ringing.
    const double env = (0.5 * strike(t, 0.0, 0.0005, 0.12) + 0.5 * strike(t, 0.0, 0.0005, 0.9)) *
                       edges(t, length, 0.0, 0.4);
    // The metallic tone is advanced once a frame and shared by both sides; only the noise differs
    // between them.
    const double m = metal.next() * 0.7;
    const double l = highL.highpass(m + rng.bipolar());
    const double r = highR.highpass(m + rng.bipolar());
    const double g = 1.3 * env * velocity;
    bus.add(start + i, l * g, r * g);
  }
}

void playRiser(Bus& bus, std::int64_t start, std::int64_t frames, double velocity,
               std::uint64_t seed) {
  Rng rng(seed);
  Svf left, right;
  const double length = static_cast<double>(frames) * secondsPerFrame;
  for (std::int64_t i = 0; i < frames; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(frames);
    const double t = static_cast<double>(i) * secondsPerFrame;
    // An exponential sweep rises by equal musical intervals in equal times: halfway through it is
    // at about 1640 Hz, not at the middle of the range.
    const double cutoff = 300.0 * pow2(x * 4.9);  // 300 Hz to 9 kHz
    left.set(cutoff, 0.7);
    right.set(cutoff * 1.03, 0.7);
    const double common = rng.bipolar();
    const double l = left.bandpass(common * 0.6 + rng.bipolar() * 0.6);
    const double r = right.bandpass(common * 0.6 + rng.bipolar() * 0.6);
    // The squared position keeps the first half quiet, at a quarter of full level by the midpoint.
    // The final 0.01 s fall to 0 so that the loudest part does not end in a step.
    const double g = 1.5 * x * x * edges(t, length, 0.05, 0.01) * velocity;
    bus.add(start + i, l * g, r * g);
  }
}

void playRing(Bus& bus, std::int64_t start, double velocity, std::uint64_t seed) {
  const double length = 1.25;
  const std::int64_t frames = framesOf(length);
  Rng rng(seed);
  Phasor carrier, modulator;
  Svf left, right;
  const double carrierHz = noteHz(76.0);
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    const double x = t / length;
    // Modulation depth in radians. It shrinks faster than the bell's level, so the strike is
    // bright and the ringing turns into a nearly pure sine.
    const double index = 2.5 * expo(-t / 0.15);
    const double mod = sinTurns(modulator.advance(carrierHz * 3.5 / sampleRate));
    // Dividing by 2π turns the depth into turns, at most about 0.4 here. The offset is added to
    // the phase that was read, not to the accumulator, so the carrier's pitch does not drift.
    const double bell = sinTurns(carrier.advance(carrierHz / sampleRate) + index / (2.0 * pi) * mod) *
                        strike(t, 0.0, 0.002, 0.45);
    const double cutoff = 600.0 * pow2(3.5 * x);
    left.set(cutoff, 0.6);
    right.set(cutoff * 1.05, 0.6);
    const double common = rng.bipolar();
    // The noise band starts centred and widens as the ring spreads out.
    const double l = left.bandpass(common * (1.0 - x) + rng.bipolar() * x);
    const double r = right.bandpass(common * (1.0 - x) + rng.bipolar() * x);
    // A parabola that is 0 at both ends and 1.2 halfway, so the noise swells between the strike
    // and the end of the bell.
    const double sweep = 4.0 * x * (1.0 - x) * 1.2;
    const double g = edges(t, length, 0.002, 0.1) * velocity;
    bus.add(start + i, (0.5 * bell + l * sweep) * g, (0.5 * bell + r * sweep) * g);
  }
}

void playBass(Bus& bus, std::int64_t start, std::int64_t frames, int note, double velocity,
              double brightness) {
  const double length = static_cast<double>(frames) * secondsPerFrame;
  Phasor sawA, sawB, sub;
  // Half a turn apart, the two saws start with their fundamentals opposed instead of stacked; the
  // detuning then moves them in and out of step.
  sawB.phase = 0.5;
  const double stepA = noteHz(note + 0.07) / sampleRate;
  const double stepB = noteHz(note - 0.07) / sampleRate;
  const double stepSub = noteHz(note - 12.0) / sampleRate;
  Svf filter;
  // With a sustain of 1 the decay has nothing to fall to, so the level holds between attack and
  // release.
  const Envelope env{0.003, 1.0, 1.0, 0.02};
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    // At brightness 1 the cutoff falls from 2620 Hz towards 420 Hz; at 0 it stays at 120 Hz.
    filter.set(120.0 + brightness * (300.0 + 2200.0 * expo(-t / 0.09)), 0.35);
    const double saws = 0.5 * (sawBlep(sawA.advance(stepA), stepA) + sawBlep(sawB.advance(stepB), stepB));
    // The sub bypasses the filter, so the low end stays the same at any brightness.
    const double y = filter.lowpass(saws) + 0.6 * sinTurns(sub.advance(stepSub));
    bus.addMono(start + i, softClip(1.5 * y) * env.at(t, length) * velocity, 0.0);
  }
}

void playPad(Bus& bus, std::int64_t start, std::int64_t frames, int note, double velocity,
             std::uint64_t seed) {
  constexpr int voices = 5;
  constexpr double detune[voices] = {-0.12, -0.06, 0.0, 0.06, 0.12};  // semitones
  constexpr double pans[voices] = {-0.9, -0.45, 0.0, 0.45, 0.9};
  const double length = static_cast<double>(frames) * secondsPerFrame;
  Rng rng(seed);
  Phasor phases[voices];
  double steps[voices];
  for (int v = 0; v < voices; ++v) {
    // Random starting phases keep the five saws from lining up into one loud edge at the note's
    // start.
    phases[v].phase = rng.unit();
    steps[v] = noteHz(note + detune[v]) / sampleRate;
  }
  const Envelope env{0.3, 1.0, 1.0, 0.9};
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    // The factor 0.2 shares the level among the five voices.
    const double g = 0.2 * env.at(t, length) * velocity;
    double l = 0.0, r = 0.0;
    for (int v = 0; v < voices; ++v) {
      const double y = sawBlep(phases[v].advance(steps[v]), steps[v]) * g;
      // Panning only lowers the far side: a voice at 0.45 keeps its full level on the right and
      // 0.55 of it on the left.
      l += pans[v] > 0.0 ? y * (1.0 - pans[v]) : y;
      r += pans[v] < 0.0 ? y * (1.0 + pans[v]) : y;
    }
    bus.add(start + i, l, r);
  }
}

void playLead(Bus& bus, std::int64_t start, std::int64_t frames, int note, double velocity) {
  const double length = static_cast<double>(frames) * secondsPerFrame;
  Phasor sawL, sawR, sub, vibrato;
  sawR.phase = 0.25;
  Svf filterL, filterR;
  const Envelope env{0.004, 0.3, 0.75, 0.06};
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    // Halfway through the fade, at 0.35 s, the depth is 0.5. Before 0.2 s the value is negative
    // and is clamped to 0.
    double depth = (t - 0.2) / 0.3;  // vibrato fades in from 0.2 s to 0.5 s
    depth = depth < 0.0 ? 0.0 : (depth > 1.0 ? 1.0 : depth);
    const double bend = 0.12 * depth * sinTurns(vibrato.advance(5.5 / sampleRate));
    // The bend changes in each frame, so the steps are recomputed here rather than once before the
    // loop as in the other pitched notes.
    const double stepL = noteHz(note + bend - 0.08) / sampleRate;
    const double stepR = noteHz(note + bend + 0.08) / sampleRate;
    const double stepSub = noteHz(note + bend - 12.0) / sampleRate;
    // Advanced once a frame and fed to both filters, which keeps the sub-octave in the centre.
    const double under = 0.35 * pulseBlep(sub.advance(stepSub), stepSub, 0.35);
    const double cutoff = 900.0 + 5500.0 * expo(-t / 0.22);
    filterL.set(cutoff, 0.3);
    filterR.set(cutoff, 0.3);
    const double l = filterL.lowpass(sawBlep(sawL.advance(stepL), stepL) + under);
    const double r = filterR.lowpass(sawBlep(sawR.advance(stepR), stepR) + under);
    const double g = 0.5 * env.at(t, length) * velocity;
    bus.add(start + i, l * g, r * g);
  }
}

void playPluck(Bus& bus, std::int64_t start, std::int64_t frames, int note, double velocity,
               double brightness, double pan) {
  const double length = static_cast<double>(frames) * secondsPerFrame;
  Phasor saw, pulse;
  const double step = noteHz(note) / sampleRate;
  const double pulseStep = noteHz(note + 0.1) / sampleRate;
  Svf filter;
  // With a sustain of 0 the pluck dies away by itself, and the release only removes what is left
  // at the end.
  const Envelope env{0.0015, 0.09, 0.0, 0.01};
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    // Brightness scales just the moving part: at 1 the cutoff starts at 7250 Hz and is near 2825
    // Hz after 0.07 s, and at any setting it settles towards 250 Hz.
    filter.set(250.0 + brightness * 7000.0 * expo(-t / 0.07), 0.4);
    const double source = sawBlep(saw.advance(step), step) + 0.5 * pulseBlep(pulse.advance(pulseStep), pulseStep, 0.25);
    bus.addMono(start + i, 0.6 * filter.lowpass(source) * env.at(t, length) * velocity, pan);
  }
}

void playBell(Bus& bus, std::int64_t start, std::int64_t frames, int note, double velocity,
              double pan) {
  const double length = static_cast<double>(frames) * secondsPerFrame;
  const double hz = noteHz(note);
  Phasor carrier, harmonic, inharmonic;
  const Envelope env{0.002, 0.7, 0.0, 0.05};
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * secondsPerFrame;
    // Two modulators, in radians. The one at 3.5 times the pitch fades within a fraction of a
    // second and colours the strike, while the one at twice the pitch shapes the ringing.
    const double mod = 1.8 * expo(-t / 0.4) * sinTurns(harmonic.advance(2.0 * hz / sampleRate)) +
                       0.4 * expo(-t / 0.08) * sinTurns(inharmonic.advance(3.5 * hz / sampleRate));
    // The sum can leave the range 0..1, which is fine because `sinTurns` takes any argument.
    const double y = sinTurns(carrier.advance(hz / sampleRate) + mod / (2.0 * pi));
    bus.addMono(start + i, 0.7 * y * env.at(t, length) * velocity, pan);
  }
}

}  // namespace synth
