/*
 * Holds the shared tracks and finds ids by exact name.
 */
#include "scenes/show_tracks.h"

#include <cstring>

ShowTracks showTracks;

bool trackIdNamed(const char* name, std::size_t length, TrackId* id) {
  for (const TrackRow& row : trackTable) {
    // Lengths must match before memcmp; `name` needs no terminator.
    if (std::strlen(row.name) == length && std::memcmp(row.name, name, length) == 0) {
      *id = row.id;
      return true;
    }
  }
  return false;
}
