#include "tools/synth/render.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/bus.h"
#include "tools/synth/dsp.h"
#include "tools/synth/effects.h"
#include "tools/synth/instruments.h"

namespace synth {
namespace {

// Mix levels: each instrument's velocity scale (a note at velocity 1 and level 1 peaks near
// full scale). Balanced for RMS levels, before the master gain, of about kick -14 dB, bass
// -17, lead -19, pads -20, claps and snares -22, hats -26 in the full groove.
namespace level {
constexpr double kick = 0.4, clap = 0.8, snare = 0.75, openHat = 0.6, closedHat = 0.55,
                 crash = 0.6, riser = 0.33, ring = 0.45, bass = 0.42, pad = 0.4, lead = 0.55,
                 pluck = 0.75, bell = 0.45;
}  // namespace level

// One bus per instrument group; the effects treat each group alike.
struct Buses {
  Bus kick, perc, hats, fx, bass, pad, lead, pluck, bell;
  explicit Buses(std::int64_t frames)
      : kick(frames), perc(frames), hats(frames), fx(frames), bass(frames), pad(frames),
        lead(frames), pluck(frames), bell(frames) {}
};

// The generator seed of the index-th note of an instrument.
constexpr std::uint64_t seedOf(std::uint64_t instrument, std::size_t index) {
  return instrument * 0x100000000ull + index;
}

// Frames in a length of `beats` beats.
std::int64_t lengthFrames(double beats) { return sampleAt(beats); }

// Renders every note that starts before the buses end.
void playScore(const Score& score, Buses& b) {
  const std::int64_t frames = b.kick.frames();
  auto starts = [frames](double beat) { return sampleAt(beat) < frames; };

  for (const Hit& h : score.kicks)
    if (starts(h.beat)) playKick(b.kick, sampleAt(h.beat), level::kick * h.velocity);
  for (std::size_t i = 0; i < score.claps.size(); ++i) {
    const Hit& h = score.claps[i];
    if (starts(h.beat)) playClap(b.perc, sampleAt(h.beat), level::clap * h.velocity, seedOf(2, i));
  }
  for (std::size_t i = 0; i < score.snares.size(); ++i) {
    const Hit& h = score.snares[i];
    if (starts(h.beat)) playSnare(b.perc, sampleAt(h.beat), level::snare * h.velocity, seedOf(3, i));
  }
  for (std::size_t i = 0; i < score.hats.size(); ++i) {
    const HatHit& h = score.hats[i];
    if (!starts(h.beat)) continue;
    Rng jitter(seedOf(4, i));  // a little movement in place and level
    const double pan = (h.open ? -0.2 : 0.3) + 0.15 * jitter.bipolar();
    const double velocity = (h.open ? level::openHat : level::closedHat) * h.velocity * (0.9 + 0.1 * jitter.unit());
    playHat(b.hats, sampleAt(h.beat), velocity, h.open, pan, seedOf(5, i));
  }
  for (std::size_t i = 0; i < score.crashes.size(); ++i) {
    const Hit& h = score.crashes[i];
    if (starts(h.beat)) playCrash(b.hats, sampleAt(h.beat), level::crash * h.velocity, seedOf(6, i));
  }
  for (std::size_t i = 0; i < score.risers.size(); ++i) {
    const Sweep& r = score.risers[i];
    if (starts(r.beat)) playRiser(b.fx, sampleAt(r.beat), lengthFrames(r.length), level::riser * r.velocity, seedOf(7, i));
  }
  for (std::size_t i = 0; i < score.rings.size(); ++i) {
    const Hit& h = score.rings[i];
    if (starts(h.beat)) playRing(b.fx, sampleAt(h.beat), level::ring * h.velocity, seedOf(8, i));
  }
  for (const Note& n : score.bass)
    if (starts(n.beat))
      playBass(b.bass, sampleAt(n.beat), lengthFrames(n.length), n.pitch, level::bass * n.velocity, bassBrightness(n.beat));
  for (std::size_t i = 0; i < score.pads.size(); ++i) {
    const Note& n = score.pads[i];
    if (starts(n.beat)) playPad(b.pad, sampleAt(n.beat), lengthFrames(n.length), n.pitch, level::pad * n.velocity, seedOf(9, i));
  }
  for (const Note& n : score.lead)
    if (starts(n.beat)) playLead(b.lead, sampleAt(n.beat), lengthFrames(n.length), n.pitch, level::lead * n.velocity);
  for (std::size_t i = 0; i < score.plucks.size(); ++i) {
    const Note& n = score.plucks[i];
    if (starts(n.beat))
      playPluck(b.pluck, sampleAt(n.beat), lengthFrames(n.length), n.pitch, level::pluck * n.velocity,
                pluckBrightness(n.beat), i % 2 == 0 ? -0.35 : 0.35);
  }
  for (std::size_t i = 0; i < score.bells.size(); ++i) {
    const Note& n = score.bells[i];
    if (starts(n.beat))
      playBell(b.bell, sampleAt(n.beat), lengthFrames(n.length), n.pitch, level::bell * n.velocity,
               i % 2 == 0 ? -0.25 : 0.25);
  }
}

// How far each frame is ducked by the kicks, 0..1: down within 4 ms of a kick, held for
// 20 ms, then back up along a smoothstep over 300 ms.
std::vector<float> duckCurve(const std::vector<Hit>& kicks, std::int64_t frames) {
  std::vector<float> amount(static_cast<std::size_t>(frames), 0.0f);
  const auto span = static_cast<std::int64_t>(0.33 * sampleRate);
  for (const Hit& kick : kicks) {
    const std::int64_t start = sampleAt(kick.beat);
    for (std::int64_t i = 0; i < span && start + i < frames; ++i) {
      const double t = static_cast<double>(i) / sampleRate;
      const double down = t < 0.004 ? t / 0.004 : 1.0;
      double u = (t - 0.02) / 0.3;
      u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
      const double a = down * (1.0 - u * u * (3.0 - 2.0 * u));
      auto& slot = amount[static_cast<std::size_t>(start + i)];
      slot = std::max(slot, static_cast<float>(a));
    }
  }
  return amount;
}

// Pad filter sweeps, sidechain ducking, reverb and delay; returns the sum of all buses.
Bus mixDown(const Score& score, Buses& b) {
  const std::int64_t frames = b.kick.frames();
  lowpassBus(b.pad, [](std::int64_t i) { return padCutoff(static_cast<double>(i) / samplesPerBeat); }, 0.2);
  const std::vector<float> duck = duckCurve(score.kicks, frames);
  duckBus(b.bass, duck, 0.85);
  duckBus(b.pad, duck, 0.6);
  duckBus(b.pluck, duck, 0.35);
  duckBus(b.lead, duck, 0.3);
  duckBus(b.bell, duck, 0.2);

  Bus reverbSend(frames), delaySend(frames), wet(frames);
  reverbSend.mix(b.perc, 0.25);
  reverbSend.mix(b.pad, 0.3);
  reverbSend.mix(b.lead, 0.3);
  reverbSend.mix(b.pluck, 0.3);
  reverbSend.mix(b.bell, 0.5);
  reverbSend.mix(b.fx, 0.4);
  delaySend.mix(b.lead, 0.25);
  delaySend.mix(b.pluck, 0.3);
  delaySend.mix(b.bell, 0.35);
  delaySend.mix(b.fx, 0.2);
  addReverb(reverbSend, wet, 0.8, 0.3);
  addPingPongDelay(delaySend, wet, lengthFrames(0.75), 0.4, 3500.0);  // dotted eighth
  duckBus(wet, duck, 0.3);

  Bus master(frames);
  for (const Bus* bus : {&b.kick, &b.perc, &b.hats, &b.fx, &b.bass, &b.pad, &b.lead, &b.pluck, &b.bell, &wet})
    master.mix(*bus, 1.0);
  return master;
}

// Low cut at 20 Hz, the fixed gain, the fade from the resolving chord to silence at the
// track's end, and the limiter.
void masterStage(Bus& bus) {
  highpassBus(bus, 20.0);
  const double gain = dbGain(masterGainDb);
  const std::int64_t fadeStart = sampleAt(resolveBeat);
  for (std::int64_t i = 0; i < bus.frames(); ++i) {
    double g = gain;
    if (i >= fadeStart) {
      const double x = static_cast<double>(i - fadeStart) / static_cast<double>(trackFrames - fadeStart);
      g *= 1.0 - x * x * (3.0 - 2.0 * x);
    }
    const auto k = static_cast<std::size_t>(i);
    bus.left[k] = static_cast<float>(bus.left[k] * g);
    bus.right[k] = static_cast<float>(bus.right[k] * g);
  }
  limitBus(bus, dbGain(ceilingDb), 66, 0.08);  // 1.5 ms look-ahead
}

std::int16_t toPcm(float x) {
  double v = std::floor(static_cast<double>(x) * 32767.0 + 0.5);
  v = std::clamp(v, -32768.0, 32767.0);
  return static_cast<std::int16_t>(v);
}

}  // namespace

std::vector<std::int16_t> renderTrack(std::int64_t frames) {
  frames = std::clamp<std::int64_t>(frames, 0, trackFrames);
  const Score score = buildScore();
  Buses buses(frames);
  playScore(score, buses);
  Bus mix = mixDown(score, buses);
  masterStage(mix);

  std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * 2);
  for (std::size_t k = 0; k < mix.left.size(); ++k) {
    pcm[2 * k] = toPcm(mix.left[k]);
    pcm[2 * k + 1] = toPcm(mix.right[k]);
  }
  return pcm;
}

}  // namespace synth
