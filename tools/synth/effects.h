#pragma once
// Whole-bus processing: filter automation, sidechain ducking, reverb, delay and the master
// limiter. Each runs over a complete bus from its first frame to its last.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/synth/bus.h"

namespace synth {

// Low-pass both channels with a cutoff in Hz that follows `cutoffAt(frame)`.
void lowpassBus(Bus& bus, const std::function<double(std::int64_t)>& cutoffAt, double resonance);
// High-pass both channels at a fixed cutoff in Hz (second order).
void highpassBus(Bus& bus, double cutoff);

// Scales every frame i by 1 - depth × amount[i]; `amount` 0 (untouched) .. 1 (full duck).
void duckBus(Bus& bus, const std::vector<float>& amount, double depth);

// Stereo reverb of `send` (summed to mono) added to `out`: eight damped comb filters and four
// all-passes per side, the right side's delays 23 frames longer for width. `room` 0..1 sets
// the decay, `damping` 0..1 the darkening of the tail.
void addReverb(const Bus& send, Bus& out, double room, double damping);

// Ping-pong echo of `send` (summed to mono) added to `out`: the first echo comes from the left
// after `delayFrames`, the next from the right, each `feedback` times the one before and
// low-passed at `tone` Hz.
void addPingPongDelay(const Bus& send, Bus& out, std::int64_t delayFrames, double feedback,
                      double tone);

// Look-ahead peak limiter: afterwards no sample exceeds `ceiling` (linear, full scale 1).
// The gain reaches each reduction over `lookahead` frames before the peak and recovers with
// a time constant of `release` seconds.
void limitBus(Bus& bus, double ceiling, int lookahead, double release);

}  // namespace synth
