// The show file: the input as show.txt's text, parsed; a show that parses keeps its invariants
// (the running order from 0 to the end without gap or overlap, rows increasing), its tracks'
// values are finite everywhere, and its keys written back parse to the same keys.
#include <cmath>
#include <string_view>

#include "show/music.h"
#include "show/show_file.h"
#include "fuzz_target.h"

namespace {

bool sameKeys(const std::array<Track, trackCount>& a, const std::array<Track, trackCount>& b) {
  for (std::size_t t = 0; t < trackCount; ++t) {
    if (a[t].keys.size() != b[t].keys.size()) return false;
    for (std::size_t k = 0; k < a[t].keys.size(); ++k) {
      const TrackKey& x = a[t].keys[k];
      const TrackKey& y = b[t].keys[k];
      if (x.row != y.row || x.value != y.value || x.interpolation != y.interpolation) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ShowFile show;
  ShowFileError error;
  if (!parseShowFile(text, &show, &error)) {
    FUZZ_CHECK(error.line >= 1 && error.column >= 1 && !error.message.empty());
    FUZZ_CHECK(!showFileMessage("show.txt", error).empty());
    return 0;
  }
  double end = 0.0;
  for (const RunningOrderEntry& entry : show.order) {
    FUZZ_CHECK(entry.firstBeat == end && entry.length > 0 && entry.scene != nullptr);
    FUZZ_CHECK(entry.caption >= 0 && entry.caption <= 10);
    end = entry.firstBeat + entry.length;
  }
  FUZZ_CHECK(end == demoBeats);
  for (const Track& track : show.tracks) {
    for (std::size_t k = 1; k < track.keys.size(); ++k) FUZZ_CHECK(track.keys[k - 1].row < track.keys[k].row);
    for (const double row : {-1.0, 0.0, 0.5, 7.25, 1000.0, 2432.0, 5e9}) FUZZ_CHECK(std::isfinite(trackValue(track, row)));
  }
  ShowFile again;
  FUZZ_CHECK(parseShowFile(withTracks(text, show.tracks), &again, &error));
  FUZZ_CHECK(again.order == show.order);
  FUZZ_CHECK(sameKeys(again.tracks, show.tracks));
  return 0;
}
