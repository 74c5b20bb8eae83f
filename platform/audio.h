#pragma once
// The audio side of the platform layer: the output device and one decoded music stream.
// Positions are byte offsets into the decoded stream as 16-bit stereo at 44100 Hz
// (176,400 bytes a second, 4 bytes a sample frame). Decoded by libmpg123; played by SDL2's
// audio on the desktop (audio_desktop.cpp) and by the browser's Web Audio in a page
// (audio_web.cpp).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr int audioRate = 44100;
inline constexpr int audioBytesPerFrame = 4;  // 16-bit stereo
inline constexpr std::int64_t audioBytesPerSecond = audioRate * audioBytesPerFrame;

class AudioStream {
 public:
  virtual ~AudioStream() = default;
  // Plays from the start (restart) or resumes from the current position.
  virtual void play(bool restart) = 0;
  // Stops playback where it is heard now: position() stays there, a seek moves it, and
  // play(false) resumes from it.
  virtual void pause() = 0;
  // Byte position of the audible playback. During playback it advances smoothly between
  // device callbacks and never goes backwards (a seek may move it anywhere).
  virtual std::int64_t position() = 0;
  // Moves the playback there. Refuses (false, nothing changes) a negative position or one
  // past the end of the stream.
  virtual bool setPosition(std::int64_t bytes) = 0;
  virtual std::int64_t length() const = 0;  // bytes
};

// Opens the default output device at `frequency` Hz, 16-bit stereo (in a page, the browser's
// audio context, suspended until the page plays). When no device can be opened, streams play
// on a silent wall clock instead and a one-line notice goes to standard error; the result says
// which. Streams are 44100 Hz: any other frequency is
// refused in the same way. Once a device is open, further calls return true.
bool startAudio(int frequency);

// Decodes a whole MP3 file to 16-bit interleaved stereo at 44100 Hz (converting rate and
// channel count where the file differs; gapless, so sample 0 is the file's first sample).
// Fails, with the file name and the reason in `error` and `pcm` empty, for a missing,
// unreadable, empty or non-MP3 file and for damaged data the decoder cannot get past; a file
// cut short keeps the audio it has (a line on standard error says so when its header
// announced more). A header announcing more frames than the file's bytes can hold (4 bytes a
// frame) is ignored, with a line on standard error: that file decodes untrimmed.
bool decodeMp3(const char* path, std::vector<std::int16_t>* pcm, std::string* error);

// Opens a stream on a file, decoded in full and, where that is shorter than `minimumBytes`,
// followed by silence up to that length (a clock that must reach a given position does); the
// length of the decoded audio alone goes to `decodedBytes` when given. The caller owns the
// stream. It plays on the output device if startAudio has opened one, otherwise on the silent
// clock. In a page the browser is handed the whole track here and the program keeps none of
// its samples. Null with a reason naming the file on failure.
AudioStream* openStream(const char* path, std::string* error, std::int64_t minimumBytes = 0,
                        std::int64_t* decodedBytes = nullptr);

}  // namespace platform
