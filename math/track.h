#pragma once
// A track: keys on rows, eight rows a beat, each key a value and how it leads to the next.
// Pure functions of the keys and the row; no state.
#include <cstdint>
#include <vector>

inline constexpr double rowsPerBeat = 8.0;

// How a key's value leads to the next key's, over t = the fraction of the way from one key's
// row to the next (0 at the key, 1 at the next).
enum class Interpolation : std::uint8_t {
  Step,    // the key's value held until the next key
  Linear,  // t
  Smooth,  // t^2 (3 - 2 t)
  Ramp,    // t^2
};

struct TrackKey {
  std::uint32_t row = 0;
  float value = 0.0f;
  Interpolation interpolation = Interpolation::Step;
};

// The keys, rows strictly increasing. No keys: the track says nothing, and whoever reads it
// keeps its own formula.
struct Track {
  std::vector<TrackKey> keys;

  bool empty() const { return keys.empty(); }
  // Adds the key, or replaces the one on its row.
  void setKey(const TrackKey& key);
  // Removes the key on `row`, if there is one.
  void deleteKey(std::uint32_t row);
};

// The value at `row` (fractions allowed): before the first key the first key's value, from the
// last key on the last key's value, between two keys the first one's interpolation. A track
// with no keys gives 0. A NaN row gives the first key's value.
double trackValue(const Track& track, double row);
