/*
 * Turns the --sync value into a client and carries out the editor's seek and save for both the
 * viewer and the still. Reports share one function that flushes standard error after each line.
 */
#include "app/sync_link.h"

#include <algorithm>
#include <cstdio>

#include "scenes/show_tracks.h"
#include "show/music.h"
#include "show/show_loading.h"

namespace {
void say(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}
}  // namespace

std::optional<SyncClient> startSync(const std::string& text) {
  SyncEndpoint endpoint;
  if (!parseSyncEndpoint(text, &endpoint)) return std::nullopt;  // the option's parse refused it
  platform::TcpAddress address;
  std::string error;
  if (!platform::lookUpTcpAddress(endpoint.host, endpoint.port, &address, &error)) {
    say("sync: cannot find the editor's host " + endpoint.host + " (" + error + "); playing without an editor");
    return std::nullopt;
  }
  return std::optional<SyncClient>(std::in_place, endpoint, address, say);
}

double syncBeat(std::uint32_t row) {
  // The last row is one short of the end, so a seek past it still lands on a beat inside the demo.
  // Row 16 gives beat 2.
  const std::uint32_t last = static_cast<std::uint32_t>(demoBeats * rowsPerBeat) - 1;
  return std::min(row, last) / rowsPerBeat;
}

void saveWhenAsked(const SyncAsked& asked) {
  // Callers pass each step's answer unconditionally; most of the filtering is this test.
  if (!asked.save) return;
  std::string message;
  if (saveTracks(showFileName, showTracks.tracks, &message)) {
    say(std::string("sync: ") + showFileName + ": the keys of " + std::to_string(tracksWithKeys(showTracks.tracks)) +
        " tracks saved");
  } else {
    say("sync: the keys were not saved: " + message);
  }
}
