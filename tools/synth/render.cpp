#include "tools/synth/render.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/bus.h"
#include "tools/synth/dsp.h"
#include "tools/synth/effects.h"
#include "tools/synth/instruments.h"

namespace synth {
namespace {

constexpr std::uint64_t seedOf(std::uint64_t instrument, std::size_t index) {
  return instrument * 0x100000000ull + index;
}

// Frames in a length of `beats` beats.
std::int64_t lengthFrames(double beats) { return sampleAt(beats); }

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

std::int16_t toPcm(float x) {
  double v = std::floor(static_cast<double>(x) * 32767.0 + 0.5);
  v = std::clamp(v, -32768.0, 32767.0);
  return static_cast<std::int16_t>(v);
}

}  // namespace

std::vector<std::int16_t> renderTrack(std::int64_t frames) {
  frames = std::clamp<std::int64_t>(frames, 0, trackFrames);
  const Score score = buildScore();
  Bus kick(frames), perc(frames), hats(frames), fx(frames), bass(frames), pad(frames),
      lead(frames), pluck(frames), bell(frames);
  auto starts = [frames](double beat) { return sampleAt(beat) < frames; };

  for (const Hit& h : score.kicks)
    if (starts(h.beat)) playKick(kick, sampleAt(h.beat), 0.4 * h.velocity);
  for (std::size_t i = 0; i < score.claps.size(); ++i)
    if (starts(score.claps[i].beat))
      playClap(perc, sampleAt(score.claps[i].beat), 0.8 * score.claps[i].velocity, seedOf(2, i));
  for (std::size_t i = 0; i < score.snares.size(); ++i)
    if (starts(score.snares[i].beat))
      playSnare(perc, sampleAt(score.snares[i].beat), 0.75 * score.snares[i].velocity, seedOf(3, i));
  for (std::size_t i = 0; i < score.hats.size(); ++i) {
    const HatHit& h = score.hats[i];
    if (!starts(h.beat)) continue;
    Rng jitter(seedOf(4, i));
    const double pan = (h.open ? -0.2 : 0.3) + 0.15 * jitter.bipolar();
    const double velocity = (h.open ? 0.6 : 0.55) * h.velocity * (0.9 + 0.1 * jitter.unit());
    playHat(hats, sampleAt(h.beat), velocity, h.open, pan, seedOf(5, i));
  }
  for (std::size_t i = 0; i < score.crashes.size(); ++i)
    if (starts(score.crashes[i].beat))
      playCrash(hats, sampleAt(score.crashes[i].beat), 0.6 * score.crashes[i].velocity, seedOf(6, i));
  for (std::size_t i = 0; i < score.risers.size(); ++i) {
    const Sweep& r = score.risers[i];
    if (starts(r.beat)) playRiser(fx, sampleAt(r.beat), lengthFrames(r.length), 0.33 * r.velocity, seedOf(7, i));
  }
  for (std::size_t i = 0; i < score.rings.size(); ++i)
    if (starts(score.rings[i].beat))
      playRing(fx, sampleAt(score.rings[i].beat), 0.45 * score.rings[i].velocity, seedOf(8, i));
  for (const Note& n : score.bass)
    if (starts(n.beat))
      playBass(bass, sampleAt(n.beat), lengthFrames(n.length), n.pitch, 0.42 * n.velocity, bassBrightness(n.beat));
  for (std::size_t i = 0; i < score.pads.size(); ++i) {
    const Note& n = score.pads[i];
    if (starts(n.beat)) playPad(pad, sampleAt(n.beat), lengthFrames(n.length), n.pitch, 0.4 * n.velocity, seedOf(9, i));
  }
  for (const Note& n : score.lead)
    if (starts(n.beat)) playLead(lead, sampleAt(n.beat), lengthFrames(n.length), n.pitch, 0.55 * n.velocity);
  for (std::size_t i = 0; i < score.plucks.size(); ++i) {
    const Note& n = score.plucks[i];
    if (starts(n.beat))
      playPluck(pluck, sampleAt(n.beat), lengthFrames(n.length), n.pitch, 0.75 * n.velocity,
                pluckBrightness(n.beat), i % 2 == 0 ? -0.35 : 0.35);
  }
  for (std::size_t i = 0; i < score.bells.size(); ++i) {
    const Note& n = score.bells[i];
    if (starts(n.beat))
      playBell(bell, sampleAt(n.beat), lengthFrames(n.length), n.pitch, 0.45 * n.velocity, i % 2 == 0 ? -0.25 : 0.25);
  }

  lowpassBus(pad, [](std::int64_t i) { return padCutoff(static_cast<double>(i) / samplesPerBeat); }, 0.2);
  const std::vector<float> duck = duckCurve(score.kicks, frames);
  duckBus(bass, duck, 0.85);
  duckBus(pad, duck, 0.6);
  duckBus(pluck, duck, 0.35);
  duckBus(lead, duck, 0.3);
  duckBus(bell, duck, 0.2);

  Bus reverbSend(frames), delaySend(frames), wet(frames);
  reverbSend.mix(perc, 0.25);
  reverbSend.mix(pad, 0.3);
  reverbSend.mix(lead, 0.3);
  reverbSend.mix(pluck, 0.3);
  reverbSend.mix(bell, 0.5);
  reverbSend.mix(fx, 0.4);
  delaySend.mix(lead, 0.25);
  delaySend.mix(pluck, 0.3);
  delaySend.mix(bell, 0.35);
  delaySend.mix(fx, 0.2);
  addReverb(reverbSend, wet, 0.8, 0.3);
  addPingPongDelay(delaySend, wet, lengthFrames(0.75), 0.4, 3500.0);
  duckBus(wet, duck, 0.3);

  Bus master(frames);
  for (const Bus* bus : {&kick, &perc, &hats, &fx, &bass, &pad, &lead, &pluck, &bell, &wet})
    master.mix(*bus, 1.0);
  highpassBus(master, 20.0);

  // Fixed gain, then the fade from the resolving chord to silence at the track's end.
  const double gain = dbGain(masterGainDb);
  const std::int64_t fadeStart = sampleAt(resolveBeat);
  for (std::int64_t i = 0; i < frames; ++i) {
    double g = gain;
    if (i >= fadeStart) {
      const double x = static_cast<double>(i - fadeStart) / static_cast<double>(trackFrames - fadeStart);
      g *= 1.0 - x * x * (3.0 - 2.0 * x);
    }
    const auto k = static_cast<std::size_t>(i);
    master.left[k] = static_cast<float>(master.left[k] * g);
    master.right[k] = static_cast<float>(master.right[k] * g);
  }
  limitBus(master, dbGain(ceilingDb), 66, 0.08);

  std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * 2);
  for (std::size_t k = 0; k < master.left.size(); ++k) {
    pcm[2 * k] = toPcm(master.left[k]);
    pcm[2 * k + 1] = toPcm(master.right[k]);
  }
  return pcm;
}

}  // namespace synth
