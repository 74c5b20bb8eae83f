#pragma once
// MP3 encoding of the rendered track with LAME: constant 192 kbit/s, 44.1 kHz joint stereo,
// highest quality setting, no ID3 tags. The first frame carries the LAME/Info tag with the
// encoder delay and padding, so gapless decoders return exactly the input samples.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Encodes 16-bit interleaved stereo at 44,100 Hz into MP3 bytes.
bool encodeMp3(const std::vector<std::int16_t>& pcm, std::vector<unsigned char>* mp3, std::string* error);

}  // namespace synth
