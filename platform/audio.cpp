// Music streams opened on files: decoded here, played by the system's sound
// (platform/decoded_stream.h).
#include "platform/audio.h"

#include <algorithm>
#include <utility>

#include "platform/decoded_stream.h"

namespace platform {

AudioStream* openStream(const char* path, std::string* error, std::int64_t minimumBytes,
                        std::int64_t* decodedBytes) {
  std::vector<std::int16_t> pcm;
  if (!decodeMp3(path, &pcm, error)) return nullptr;
  const std::int64_t decoded = static_cast<std::int64_t>(pcm.size()) * 2;
  if (decodedBytes) *decodedBytes = decoded;
  return openDecodedStream(std::move(pcm), std::max(decoded, minimumBytes / audioBytesPerFrame * audioBytesPerFrame));
}

}  // namespace platform
