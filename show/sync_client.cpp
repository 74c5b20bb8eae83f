/*
 * Runs the connection to the editor as a state machine that moves on only inside step. It goes
 * from Waiting through Connecting and Greeting to Open, and a failure after Waiting leads back
 * there through lose. Once Open, read feeds the received bytes to stream_ and hands each decoded
 * message to follow, which edits showTracks or fills in the step's SyncAsked. Bytes to send
 * collect in out_ and leave in flush, at the end of the step.
 */
#include "show/sync_client.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "scenes/show_tracks.h"

// The last colon parts host from port, so "[::1]:1338" gives "::1" and 1338. Text without a colon
// is a port alone and keeps the default host. *endpoint is written only on success.
bool parseSyncEndpoint(std::string_view text, SyncEndpoint* endpoint) {
  SyncEndpoint parsed;
  std::string_view port = text;
  const std::size_t colon = text.rfind(':');
  if (colon != std::string_view::npos) {
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // A bracket still here means the split fell inside an address: "[::1]" without a port splits
    // into "[:" and "1]".
    if (host.empty() || host.find_first_of(" []") != std::string_view::npos) return false;
    parsed.host = std::string(host);
    port = text.substr(colon + 1);
  }
  int number = 0;
  const auto result = std::from_chars(port.data(), port.data() + port.size(), number);
  // The number must fill the whole of port: "1338x" leaves ptr short of the end, and a value too
  // large for an int sets ec. The empty test comes first because front() needs a character.
  if (port.empty() || result.ec != std::errc() || result.ptr != port.data() + port.size() || number < 1 ||
      number > 65535 || port.front() == '+') {
    return false;
  }
  parsed.port = number;
  *endpoint = parsed;
  return true;
}

SyncClient::SyncClient(SyncEndpoint endpoint, platform::TcpAddress address, Report report)
    : endpoint_(std::move(endpoint)), address_(address), report_(std::move(report)) {}

// Leaves showTracks and nextAttempt_ alone: the keys outlive the connection, and connectWhenDue
// still decides when to try again. An empty line closes without a report.
void SyncClient::lose(const std::string& line) {
  socket_.close();
  if (!line.empty()) report_(line);
  phase_ = Phase::Waiting;
  outageSaid_ = true;
  out_.clear();
  rowTold_.reset();
}

void SyncClient::connectWhenDue(Clock::time_point now) {
  if (phase_ != Phase::Waiting || now < nextAttempt_) return;
  // Set before the outcome is known, so the interval runs from the start of one attempt to the
  // start of the next.
  nextAttempt_ = now + syncRetryInterval;
  std::string error;
  const platform::TcpState state = socket_.connect(address_, &error);
  if (state == platform::TcpState::Closed) {
    if (!outageSaid_) {
      lose("sync: no editor at " + endpoint_.text() + " (" + error + "); the keys stay, trying again every second");
    }
    return;
  }
  // A connection made at once passes through Connecting too; step asks for the socket's state
  // later in the same call.
  phase_ = Phase::Connecting;
}

void SyncClient::greeted(SyncAsked& asked) {
  phase_ = Phase::Open;
  outageSaid_ = false;
  // A new connection starts from the editor's keys: those held are dropped, every track asked for.
  for (Track& track : showTracks.tracks) track.keys.clear();
  asked.keysChanged = true;
  // A new stream drops any half message of the previous connection. Its count bounds the track
  // numbers that follow uses as indices.
  stream_ = EditorStream(static_cast<std::uint32_t>(trackCount));
  // The editor numbers tracks in the order they are asked for, so trackTable must keep the order
  // of showTracks.tracks.
  for (const TrackRow& row : trackTable) out_ += getTrackMessage(row.name);
  report_("sync: connected to the editor at " + endpoint_.text() + "; asked for " + std::to_string(trackCount) +
          " tracks");
}

void SyncClient::follow(const EditorMessage& message, SyncAsked& asked) {
  switch (message.command) {
    case SyncCommand::SetKey:
      showTracks.tracks[message.track].setKey(message.key);
      asked.keysChanged = true;
      break;
    case SyncCommand::DeleteKey:
      showTracks.tracks[message.track].deleteKey(message.key.row);
      asked.keysChanged = true;
      break;
    case SyncCommand::SetRow:
      asked.seekRow = message.key.row;
      rowTold_ = message.key.row;  // where the editor is already
      break;
    case SyncCommand::Pause:
      asked.pause = message.pause;
      break;
    case SyncCommand::SaveTracks:
      asked.save = true;
      break;
    // EditorStream::next reports this command as malformed, so it does not reach here.
    case SyncCommand::GetTrack:
      break;
  }
}

void SyncClient::read(SyncAsked& asked) {
  char buffer[4096];
  std::size_t taken = 0;
  // The byte limit ends the step's reading even if the editor keeps sending; what is left waits in
  // the socket for the next step.
  while (taken < syncReadLimit && (phase_ == Phase::Greeting || phase_ == Phase::Open)) {
    std::string error;
    // While greeting, no byte past the answer: the messages after it go to the stream.
    const std::size_t want = phase_ == Phase::Greeting ? editorGreeting.size() - greeting_.size() : sizeof buffer;
    const long got = socket_.receive(buffer, want, &error);
    if (got < 0) {
      lose("sync: lost the editor at " + endpoint_.text() + " (" + error + "); the keys stay, trying again every second");
      return;
    }
    if (got == 0) return;
    taken += static_cast<std::size_t>(got);
    if (phase_ == Phase::Greeting) {
      greeting_.append(buffer, static_cast<std::size_t>(got));
      if (greeting_.size() < editorGreeting.size()) continue;
      if (greeting_ != editorGreeting) {
        lose("sync: " + endpoint_.text() + " is not a sync editor (it answered the greeting with something else); "
             "trying again every second");
        return;
      }
      greeted(asked);
      continue;
    }
    stream_.add(buffer, static_cast<std::size_t>(got));
    EditorMessage message;
    Decoded decoded;
    while ((decoded = stream_.next(&message, &error)) == Decoded::Message) follow(message, asked);
    // Decoded::More also ends the loop above, and the partial message stays in stream_. Messages
    // followed before a malformed one keep their effect.
    if (decoded == Decoded::Malformed) {
      lose("sync: the editor at " + endpoint_.text() + " sent " + error +
           "; the connection is closed, the keys stay, trying again every second");
      return;
    }
  }
}

void SyncClient::flush() {
  while (!out_.empty()) {
    std::string error;
    const long sent = socket_.send(out_.data(), out_.size(), &error);
    if (sent < 0) {
      lose("sync: lost the editor at " + endpoint_.text() + " (" + error + "); the keys stay, trying again every second");
      return;
    }
    if (sent == 0) break;
    // A send may take only part; the rest stays at the front, so messages go out whole and in
    // order.
    out_.erase(0, static_cast<std::size_t>(sent));
  }
  if (out_.size() > syncSendLimit) {
    lose("sync: the editor at " + endpoint_.text() + " reads nothing the demo sends; the connection is closed");
  }
}

SyncAsked SyncClient::step(Clock::time_point now, double beat, bool playing) {
  SyncAsked asked;
  connectWhenDue(now);
  if (phase_ == Phase::Connecting) {
    std::string error;
    const platform::TcpState state = socket_.state(&error);
    if (state == platform::TcpState::Closed) {
      if (!outageSaid_) {
        lose("sync: no editor at " + endpoint_.text() + " (" + error + "); the keys stay, trying again every second");
      } else {
        lose("");
      }
      return asked;
    }
    if (state == platform::TcpState::Connecting) return asked;
    // Falls through to the code below, so the greeting is sent in the step that finds the
    // connection made.
    phase_ = Phase::Greeting;
    greeting_.clear();
    greetingDue_ = now + syncGreetingLimit;
    out_ = std::string(demoGreeting);
  }
  if (phase_ == Phase::Greeting && now >= greetingDue_) {
    lose("sync: " + endpoint_.text() + " did not answer the greeting within 5 s; trying again every second");
    return asked;
  }
  if (phase_ == Phase::Waiting) return asked;
  read(asked);
  if (phase_ == Phase::Open && playing && std::isfinite(beat)) {
    const double row = std::floor(beat * rowsPerBeat);
    // Converting a double outside the target's range is undefined, so the row is clamped first:
    // beat -0.5 tells row 0. The isfinite test above keeps out NaN, which would pass both
    // comparisons.
    const std::uint32_t told =
        row <= 0 ? 0 : row >= std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                                        : static_cast<std::uint32_t>(row);
    // An empty rowTold_ differs from every row, so a new connection's first playing step sends
    // one; later steps within the same row send nothing.
    if (rowTold_ != told) {
      out_ += setRowMessage(told);
      rowTold_ = told;
    }
  }
  // Checked again because read may have lost the connection.
  if (phase_ == Phase::Greeting || phase_ == Phase::Open) flush();
  return asked;
}
