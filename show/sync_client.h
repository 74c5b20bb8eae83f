#pragma once
// --sync: the demo as a sync editor's client (show/sync_protocol.h). Each step does what the
// network has ready and returns at once: it connects (again a second after a refusal or a
// loss), greets, asks for every track by name, follows the editor's keys in showTracks and
// hands back what the editor asked of the playback. It never waits on the network.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "os/tcp_client.h"
#include "show/sync_protocol.h"

struct SyncEndpoint {
  std::string host = "127.0.0.1";
  int port = defaultSyncPort;

  std::string text() const { return host + ":" + std::to_string(port); }
};

// "[HOST:]PORT" (PORT 1 to 65535, HOST not empty; a numeric IPv6 HOST in brackets); false when
// the text is not one.
bool parseSyncEndpoint(std::string_view text, SyncEndpoint* endpoint);

inline constexpr std::chrono::seconds syncRetryInterval{1};  // between two connection attempts
inline constexpr std::chrono::seconds syncGreetingLimit{5};  // from the connection to the editor's answer
inline constexpr std::size_t syncReadLimit = 65536;          // bytes read in one step, at most
inline constexpr std::size_t syncSendLimit = 1 << 20;        // bytes waiting to be sent, at most

// What the editor asked for during one step; the last of each kind counts.
struct SyncAsked {
  std::optional<std::uint32_t> seekRow;  // SET_ROW
  std::optional<bool> pause;             // PAUSE: true pause, false play
  bool keysChanged = false;              // a key set or deleted, or all dropped on a (re)connect
  bool save = false;                     // SAVE_TRACKS
};

class SyncClient {
 public:
  using Clock = std::chrono::steady_clock;
  using Report = std::function<void(const std::string& line)>;

  // `report` takes each line the client says (on standard error in the program).
  SyncClient(SyncEndpoint endpoint, platform::TcpAddress address, Report report);

  // One step at `now`: the connection taken as far as the network lets it, the editor's
  // messages read and followed, and, while `playing`, the row of `beat` told to the editor
  // when it differs from the last one told.
  SyncAsked step(Clock::time_point now, double beat, bool playing);
  bool connected() const { return phase_ == Phase::Open; }

 private:
  enum class Phase { Waiting, Connecting, Greeting, Open };
  void connectWhenDue(Clock::time_point now);
  void lose(const std::string& line);
  void greeted(SyncAsked& asked);
  void read(SyncAsked& asked);
  void follow(const EditorMessage& message, SyncAsked& asked);
  void flush();

  SyncEndpoint endpoint_;
  platform::TcpAddress address_;
  Report report_;
  platform::TcpClient socket_;
  Phase phase_ = Phase::Waiting;
  Clock::time_point nextAttempt_{};
  bool outageSaid_ = false;  // the refusal of this outage said; a connection clears it
  std::string greeting_;     // the editor's answer so far
  Clock::time_point greetingDue_{};  // a server that has not answered by then is left
  EditorStream stream_{0};
  std::string out_;          // to send
  std::optional<std::uint32_t> rowTold_;
};
