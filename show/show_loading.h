#pragma once
// The show file of the data folder, read, parsed and put in force: its running order for the
// timeline, its tracks for the frame.
#include <string>

#include "show/show_file.h"

enum class ShowRead {
  Read,     // parsed: the show is in `show`
  Missing,  // no such file
  Refused,  // unreadable, too large or with a mistake: `message` says where and what
};

// Reads and parses the file at `path` (UTF-8). Nothing is put in force.
ShowRead readShowFile(const std::string& path, ShowFile* show, std::string* message);

// The show's running order and tracks in place of those in force; on the frame's thread,
// between frames.
void putShowInForce(const ShowFile& show);

// The tracks' keys written into the show file at `path` (withTracks: its other lines as they
// were), through a file beside it that takes its place in one step. False with the reason, and
// the file as it was, when it is missing, unreadable or has a mistake, or cannot be written.
bool saveTracks(const std::string& path, const std::array<Track, trackCount>& tracks, std::string* message);

// How many of the tracks have keys.
int tracksWithKeys(const std::array<Track, trackCount>& tracks);

// At start: showFileName of the current directory in force; without it (or with a mistake)
// the built-in running order and no keys, said on standard error.
void loadShowAtStart();
