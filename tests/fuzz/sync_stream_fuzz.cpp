// What a sync editor sends after its greeting: the input fed to the editor's stream in pieces
// cut at the bytes' own values, read message by message; whatever arrives, a message names a
// track that was asked for, and a key's value is finite, or the stream is malformed with a reason.
#include <cmath>

#include "show/sync_protocol.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint32_t asked = 23;
  EditorStream stream(asked);
  std::size_t at = 0;
  while (at < size) {
    const std::size_t piece = 1 + data[at] % 16;  // the first byte of a piece says its length
    const std::size_t take = piece < size - at ? piece : size - at;
    stream.add(data + at, take);
    at += take;
    EditorMessage message;
    std::string error;
    Decoded decoded;
    while ((decoded = stream.next(&message, &error)) == Decoded::Message) {
      if (message.command == SyncCommand::SetKey || message.command == SyncCommand::DeleteKey) {
        FUZZ_CHECK(message.track < asked);
      }
      if (message.command == SyncCommand::SetKey) {
        FUZZ_CHECK(std::isfinite(message.key.value));
        FUZZ_CHECK(static_cast<int>(message.key.interpolation) <= 3);
      }
    }
    if (decoded == Decoded::Malformed) {
      FUZZ_CHECK(!error.empty());
      return 0;
    }
  }
  return 0;
}
