#pragma once
// The music and the beat clock. The playback position of "mzk.mp3", in bytes of 16-bit stereo
// at 44100 Hz, is the single clock of the whole program.
#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "sound/sound.h"

inline constexpr std::int64_t bytesPerSecond = platform::audioBytesPerSecond;  // 176,400
inline constexpr int secondsPerMinute = 60;
inline constexpr int beatsPerMinute = 150;
inline constexpr std::int64_t bytesPerBeat = bytesPerSecond * secondsPerMinute / beatsPerMinute;  // 0.4 s
inline constexpr std::int64_t shortSeekBytes = bytesPerSecond / 4;     // 0.25 s, 0.625 beats
inline constexpr std::int64_t longSeekBytes = bytesPerSecond * 5 / 2;  // 2.5 s, 6.25 beats
static_assert(bytesPerSecond == 176400 && bytesPerBeat == 70560);
static_assert(shortSeekBytes == 44100 && longSeekBytes == 441000);
inline constexpr const char* musicFile = "mzk.mp3";
inline constexpr int demoBeats = 304;  // the timeline's length: at this beat the demo ends
// Music shorter than this is followed by silence up to it: the clock must pass beat 304, and a
// stream's position stops at its end (304 beats of bytes read as 303.99999999999994).
inline constexpr std::int64_t minimumMusicBytes = (demoBeats + 1) * bytesPerBeat;

class MusicError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Starts the audio output and opens musicStream (not yet playing), with silence after music
// that ends before the demo does (one line on standard error says so). Throws MusicError
// "Failed to load music" when the file cannot be opened or decoded.
void initMusic();
// initMusic in parts, for a start-up that must not stand still for the whole decode: decodes
// until `until` has passed, true while there is more. Once it returns false the music is as
// initMusic leaves it; it throws as initMusic does.
bool initMusicPart(std::chrono::steady_clock::time_point until);
// Plays musicStream from its beginning.
void startMusic();
// position / 44100 * 0.5 * 0.5 / 60 * 150, in double, left to right.
double beatTime(std::int64_t position);
// musicStream's current position (bytes).
std::int64_t musicPosition();
// The beat time of musicStream's current position, or of the position `aheadBytes` after it.
double currentBeatTime(std::int64_t aheadBytes = 0);
// Sets the position (not clamped; the stream refuses what it cannot play) and resumes playback,
// unless the music is paused: it then stays paused at the new position.
void seekMusic(std::int64_t position);
// Space: pauses the music where it is heard, or resumes it from there. The beat clock stands
// still while paused and goes on from the same beat after.
void toggleMusicPause();
bool musicPaused();
// The byte position at which --start BEAT begins playback: round(BEAT x 70560), rounded down
// to a whole sample frame (4 bytes).
std::int64_t startPosition(double beat);
