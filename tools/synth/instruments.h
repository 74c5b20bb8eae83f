#pragma once
// The instruments: each call renders one note into a bus from frame `start` on. Notes keep
// no state between calls, so a note sounds the same wherever and in whatever order it is
// rendered. Every note ramps up from 0 and back to 0, so no note edge clicks.
// Levels: `velocity` 0..1 scales the note; a note at velocity 1 peaks near full scale.
#include <cstdint>

#include "tools/synth/bus.h"

namespace synth {

// Sine kick, pitch falling from about 200 Hz to 46 Hz; its energy starts at `start`.
void playKick(Bus& bus, std::int64_t start, double velocity);
// Hand clap: three noise bursts 9-10 ms apart and a diffuse tail, slightly wide.
void playClap(Bus& bus, std::int64_t start, double velocity, std::uint64_t seed);
// Snare: two damped tones and a bright noise burst.
void playSnare(Bus& bus, std::int64_t start, double velocity, std::uint64_t seed);
// Hi-hat from six detuned square waves and noise; `open` rings longer. `pan` -1..1.
void playHat(Bus& bus, std::int64_t start, double velocity, bool open, double pan, std::uint64_t seed);
// Crash cymbal ringing for 2.8 s (time constants 0.12 s and 0.9 s), decorrelated left and
// right.
void playCrash(Bus& bus, std::int64_t start, double velocity, std::uint64_t seed);
// Noise swept upward through a resonant band-pass over `frames`, growing towards its end.
void playRiser(Bus& bus, std::int64_t start, std::int64_t frames, double velocity, std::uint64_t seed);
// The light-ring accent: an FM bell struck at the centre and a noise band that sweeps upward
// and widens as the ring spreads, over about three beats.
void playRing(Bus& bus, std::int64_t start, double velocity, std::uint64_t seed);

// Bass: two detuned saws and a sub sine through an enveloped low-pass. `brightness` 0..1
// opens the filter.
void playBass(Bus& bus, std::int64_t start, std::int64_t frames, int note, double velocity,
              double brightness);
// Pad: five detuned saws spread across the stereo field, slow attack and release.
void playPad(Bus& bus, std::int64_t start, std::int64_t frames, int note, double velocity,
             std::uint64_t seed);
// Lead: two detuned saws and a sub-octave pulse through an enveloped low-pass, with delayed
// vibrato; the two saws sit left and right of centre.
void playLead(Bus& bus, std::int64_t start, std::int64_t frames, int note, double velocity);
// Pluck for arpeggios: saw and narrow pulse through a fast-closing low-pass.
void playPluck(Bus& bus, std::int64_t start, std::int64_t frames, int note, double velocity,
               double brightness, double pan);
// FM bell (carrier and modulator at 1:2 and 1:3.5), decaying over about a second.
void playBell(Bus& bus, std::int64_t start, std::int64_t frames, int note, double velocity,
              double pan);

}  // namespace synth
