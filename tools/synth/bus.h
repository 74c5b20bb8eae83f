#pragma once
// A stereo buffer the length of the rendered track, into which notes are mixed.
#include <cstdint>
#include <vector>

namespace synth {

struct Bus {
  std::vector<float> left, right;  // full scale ±1

  explicit Bus(std::int64_t frames) : left(static_cast<std::size_t>(frames), 0.0f),
                                      right(static_cast<std::size_t>(frames), 0.0f) {}
  std::int64_t frames() const { return static_cast<std::int64_t>(left.size()); }
  // Adds one stereo sample at frame `i`; frames outside the buffer are dropped.
  void add(std::int64_t i, double l, double r) {
    if (i < 0 || i >= frames()) return;
    left[static_cast<std::size_t>(i)] += static_cast<float>(l);
    right[static_cast<std::size_t>(i)] += static_cast<float>(r);
  }
  // Balance law: the centre (pan 0) plays at full level on both sides, pan -1 left only.
  void addMono(std::int64_t i, double x, double pan) {
    add(i, pan > 0.0 ? x * (1.0 - pan) : x, pan < 0.0 ? x * (1.0 + pan) : x);
  }
  // this += gain × other, frame by frame.
  void mix(const Bus& other, double gain) {
    for (std::size_t i = 0; i < left.size(); ++i) {
      left[i] += static_cast<float>(other.left[i] * gain);
      right[i] += static_cast<float>(other.right[i] * gain);
    }
  }
};

}  // namespace synth
