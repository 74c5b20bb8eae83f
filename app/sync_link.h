#pragma once
// --sync in the viewer and the still: the client started from the option's value, and what the
// editor asks of the show beyond the keys (the seek, the pause and the save).
#include <cstdint>
#include <optional>
#include <string>

#include "show/sync_client.h"

// The client of the option's "[HOST:]PORT"; none, said on standard error, when the host cannot
// be found. Its reports go to standard error.
std::optional<SyncClient> startSync(const std::string& endpoint);

// The beat of an editor's row: row / 8, at most the last row before the end.
double syncBeat(std::uint32_t row);

// On SAVE_TRACKS: the keys in force written into the show file, said on standard error.
void saveWhenAsked(const SyncAsked& asked);

// How long a still waits for the window at most while it follows an editor.
inline constexpr int syncStillWaitMs = 16;
