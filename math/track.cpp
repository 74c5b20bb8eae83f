/*
 * Edits and evaluation both find their place by binary search, which relies on the keys staying in
 * strictly increasing row order.
 */
#include "math/track.h"

#include <algorithm>

namespace {
bool rowBefore(const TrackKey& key, std::uint32_t row) { return key.row < row; }
}  // namespace

void Track::setKey(const TrackKey& key) {
  const auto at = std::lower_bound(keys.begin(), keys.end(), key.row, rowBefore);
  if (at != keys.end() && at->row == key.row) {
    *at = key;
  } else {
    // `at` is the first key on a later row, or the end, so inserting before it keeps the order.
    keys.insert(at, key);
  }
}

void Track::deleteKey(std::uint32_t row) {
  const auto at = std::lower_bound(keys.begin(), keys.end(), row, rowBefore);
  if (at != keys.end() && at->row == row) keys.erase(at);
}

double trackValue(const Track& track, double row) {
  const std::vector<TrackKey>& keys = track.keys;
  if (keys.empty()) return 0.0;
  // Negated so that a NaN row stops here too; `row <= ...` would let it through to the last key's
  // value.
  if (!(row > keys.front().row)) return keys.front().value;
  // The first key past the row; the span runs from the key before it.
  const auto next = std::upper_bound(keys.begin(), keys.end(), row,
                                     [](double r, const TrackKey& key) { return r < key.row; });
  if (next == keys.end()) return keys.back().value;
  const TrackKey& from = *(next - 1);
  const double a = from.value;
  const double b = next->value;
  // Strictly increasing rows keep the divisor above 0. Keys on rows 8 and 16 read at row 10 give t
  // = 0.25, which Smooth turns into 0.15625 and Ramp into 0.0625.
  const double t = (row - from.row) / (static_cast<double>(next->row) - from.row);
  switch (from.interpolation) {
    case Interpolation::Step:
      return a;
    case Interpolation::Linear:
      return a + (b - a) * t;
    case Interpolation::Smooth:
      return a + (b - a) * (t * t * (3.0 - 2.0 * t));
    case Interpolation::Ramp:
      return a + (b - a) * (t * t);
  }
  return a;
}
