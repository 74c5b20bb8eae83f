#pragma once
// The sync editor's protocol, both ways, as bytes: the editor is a TCP server, the demo its
// client. The demo greets with demoGreeting and the editor answers editorGreeting; then each
// message is one command byte and its fields, big-endian. Pure functions; no sockets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "math/track.h"

inline constexpr std::string_view demoGreeting = "hello, synctracker!";
inline constexpr std::string_view editorGreeting = "hello, demo!";
inline constexpr int defaultSyncPort = 1338;

enum class SyncCommand : std::uint8_t {
  SetKey = 0,      // editor: u32 track, u32 row, u32 the value's IEEE single bits, u8 interpolation
  DeleteKey = 1,   // editor: u32 track, u32 row
  GetTrack = 2,    // demo: u32 length, then the name; the order of asking numbers the tracks from 0
  SetRow = 3,      // both: u32 row (the editor seeks; the playing demo tells where it is)
  Pause = 4,       // editor: u8, 1 pause, 0 play
  SaveTracks = 5,  // editor: no fields
};

// What the demo sends.
std::string getTrackMessage(std::string_view name);
std::string setRowMessage(std::uint32_t row);

// One message from the editor.
struct EditorMessage {
  SyncCommand command = SyncCommand::SaveTracks;
  std::uint32_t track = 0;  // SetKey, DeleteKey
  TrackKey key;             // SetKey: the key; DeleteKey: its row; SetRow: the row
  bool pause = false;       // Pause
};

enum class Decoded {
  Message,    // `message` holds the next message, its bytes consumed
  More,       // the next message has not all arrived
  Malformed,  // `error` says what; nothing after it can be read
};

// The editor's bytes after its greeting, as they arrive: a message split over reads is read
// whole once its last byte has come. Holds at most one message's bytes beyond what it is given.
class EditorStream {
 public:
  // `tracks`: how many tracks the demo has asked for; a message naming any other is malformed.
  explicit EditorStream(std::uint32_t tracks) : tracks_(tracks) {}
  void add(const void* data, std::size_t size) { bytes_.append(static_cast<const char*>(data), size); }
  Decoded next(EditorMessage* message, std::string* error);

 private:
  std::uint32_t tracks_;
  std::string bytes_;  // received and not yet read
};
