#pragma once
// The first stage of the sound: an MP3 file decoded whole, by libmpg123.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Decodes a whole MP3 file to 16-bit interleaved stereo at 44100 Hz (converting rate and
// channel count where the file differs; gapless, so sample 0 is the file's first sample).
// Fails, with the file name and the reason in `error` and `pcm` empty, for a missing,
// unreadable, empty or non-MP3 file and for damaged data the decoder cannot get past; a file
// cut short keeps the audio it has (a line on standard error says so when its header
// announced more). A header announcing more frames than the file's bytes can hold (4 bytes a
// frame) is ignored, with a line on standard error: that file decodes untrimmed.
bool decodeMp3(const char* path, std::vector<std::int16_t>* pcm, std::string* error);

}  // namespace platform
