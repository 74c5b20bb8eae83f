#pragma once
// A music stream as the program plays it: play, pause, seek and the audible position, in bytes
// (sound/units.h).
#include <cstdint>

namespace platform {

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

}  // namespace platform
