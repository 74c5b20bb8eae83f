/*
 * Builds the demo's messages as byte strings and cuts the editor's byte stream back into messages.
 * EditorStream::next takes a message's length from its command byte, waits until that many bytes
 * are held, then checks the fields and consumes them.
 */
#include "show/sync_protocol.h"

#include <cmath>
#include <cstring>

namespace {

// Highest byte first: 258 becomes 00 00 01 02.
void appendU32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// The caller makes sure that four bytes exist from `at`; next does so by waiting for the whole
// message. Without the unsigned cast, a byte of 0x80 or more could sign-extend over the higher
// bits.
std::uint32_t u32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Bytes of each command, its command byte included; 0 for a command the editor never sends.
std::size_t messageSize(std::uint8_t command) {
  // Each size is the command byte plus its fields, so SetKey is 1 + 4 + 4 + 4 + 1. The offsets
  // read in next must agree with these.
  switch (command) {
    case 0: return 14;  // SetKey
    case 1: return 9;   // DeleteKey
    case 3: return 5;   // SetRow
    case 4: return 2;   // Pause
    case 5: return 1;   // SaveTracks
    default: return 0;
  }
}

}  // namespace

std::string getTrackMessage(std::string_view name) {
  // The length counts the name's bytes, with no terminator: "ab" gives 02 00 00 00 02 61 62.
  std::string out(1, static_cast<char>(SyncCommand::GetTrack));
  appendU32(out, static_cast<std::uint32_t>(name.size()));
  out.append(name);
  return out;
}

std::string setRowMessage(std::uint32_t row) {
  std::string out(1, static_cast<char>(SyncCommand::SetRow));
  appendU32(out, row);
  return out;
}

// *message is written and bytes are consumed only when a message is returned. After Malformed the
// bad bytes stay at the front, so the caller has to replace the stream.
Decoded EditorStream::next(EditorMessage* message, std::string* error) {
  if (bytes_.empty()) return Decoded::More;
  const auto command = static_cast<std::uint8_t>(bytes_[0]);
  const std::size_t size = messageSize(command);
  if (size == 0) {
    *error = "an unknown command " + std::to_string(command);
    return Decoded::Malformed;
  }
  if (bytes_.size() < size) return Decoded::More;
  EditorMessage m;
  m.command = static_cast<SyncCommand>(command);
  switch (m.command) {
    case SyncCommand::SetKey: {
      m.track = u32At(bytes_, 1);
      m.key.row = u32At(bytes_, 5);
      const std::uint32_t bits = u32At(bytes_, 9);
      // Copies the bit pattern instead of converting the number: 0x3f800000 becomes 1.0.
      std::memcpy(&m.key.value, &bits, sizeof bits);
      const auto interpolation = static_cast<std::uint8_t>(bytes_[13]);
      // Checked before the cast below, so no value above 3 becomes an Interpolation.
      if (interpolation > 3) {
        *error = "a key of an unknown interpolation " + std::to_string(interpolation);
        return Decoded::Malformed;
      }
      if (!std::isfinite(m.key.value)) {
        *error = "a key whose value is not a finite number";
        return Decoded::Malformed;
      }
      m.key.interpolation = static_cast<Interpolation>(interpolation);
      break;
    }
    case SyncCommand::DeleteKey:
      m.track = u32At(bytes_, 1);
      m.key.row = u32At(bytes_, 5);
      break;
    case SyncCommand::SetRow:
      m.key.row = u32At(bytes_, 1);
      break;
    case SyncCommand::Pause:
      m.pause = bytes_[1] != 0;
      break;
    case SyncCommand::GetTrack:
    case SyncCommand::SaveTracks:
      break;
  }
  // Tracks count from 0, so with 3 asked for, track 3 is already out of range.
  if ((m.command == SyncCommand::SetKey || m.command == SyncCommand::DeleteKey) && m.track >= tracks_) {
    *error = "track " + std::to_string(m.track) + ", which the demo never asked for (it asked for " +
             std::to_string(tracks_) + ")";
    return Decoded::Malformed;
  }
  // Whatever arrived behind this message moves to the front for the next call.
  bytes_.erase(0, size);
  *message = m;
  return Decoded::Message;
}
