#pragma once
// The show file (data/show.txt, docs/show_file.md): the running order and the tracks as text,
// one entry or key a line. Parsing and writing back are pure functions of the text.
#include <array>
#include <string>
#include <string_view>

#include "scenes/show_tracks.h"
#include "show/timeline.h"

inline constexpr const char* showFileName = "show.txt";

struct ShowFile {
  RunningOrder order;                      // from beat 0 to demoBeats, no gap, no overlap
  std::array<Track, trackCount> tracks;  // by TrackId; a track the file leaves out has no keys
};

// Where a show file goes wrong: line and column from 1 (the column counts bytes), and what.
struct ShowFileError {
  int line = 0;
  int column = 0;
  std::string message;
};

// The whole text, or false and the first mistake in `error` (`show` is then unspecified).
bool parseShowFile(std::string_view text, ShowFile* show, ShowFileError* error);

// "PATH:LINE:COLUMN: MESSAGE", the form a compiler gives.
std::string showFileMessage(const std::string& path, const ShowFileError& error);

// The text with every track's keys as `tracks` holds them: each `key` line of the text is left
// out and a track's keys follow its `track` line; a track with keys that the text does not list
// is added at the end. Every other line, comments and blank lines too, stays as it was. `text`
// must parse.
std::string withTracks(std::string_view text, const std::array<Track, trackCount>& tracks);
