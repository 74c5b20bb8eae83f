// "Did you mean": the option an unknown "--name" was most likely meant to be.
#include "app/option_near_miss.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/option_table.h"

namespace {

// Edits between two words: insertions, deletions, substitutions and swaps of two neighbouring
// letters, one each (optimal string alignment distance).
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

// A near miss is at most 1 edit from a name of up to 4 letters (res, fps, help), at most 2 from
// a longer one, or the first 3 or more letters of a name (--window, --cap); the nearest wins, the
// first in the table among equals.
const Option* nearMiss(std::string_view name) {
  const std::string_view typed = name.substr(2);
  const Option* best = nullptr;
  std::size_t bestDistance = 0;
  for (std::size_t n = 0; n < optionCount; ++n) {
    const std::string_view known = std::string_view(options[n].name).substr(2);
    const std::size_t distance = editDistance(typed, known);
    const bool prefix = typed.size() >= 3 && known.substr(0, typed.size()) == typed;
    if (!prefix && distance > (known.size() <= 4 ? 1u : 2u)) continue;
    if (!best || distance < bestDistance) {
      best = &options[n];
      bestDistance = distance;
    }
  }
  return best;
}
