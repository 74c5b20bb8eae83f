/*
 * Opens the music in timed parts and turns musicStream's byte position into beats, so that
 * playback itself is the clock. initMusicPart must have returned false before the functions that
 * use musicStream run, as they don't check it. Seeking and the pause toggle share the paused flag,
 * so a seek during a pause moves the clock without starting the sound.
 */
#include "show/music.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "show/globals.h"
#include "sound/sound.h"

namespace {

// The factors of beatTime in the order it applies them: bytes / audioRate is seconds times
// audioBytesPerFrame (2 channels of 2-byte samples), halved once for each.
constexpr double perChannel = 0.5;
constexpr double perSampleByte = 0.5;
static_assert(platform::audioBytesPerFrame * perChannel * perSampleByte == 1.0);

bool paused = false;  // by Space

}  // namespace

void initMusic() {
  // The latest possible time never passes, so no deadline cuts the decoding short.
  while (initMusicPart(std::chrono::steady_clock::time_point::max())) {
  }
}

bool initMusicPart(std::chrono::steady_clock::time_point until) {
  static std::unique_ptr<platform::StreamOpening> opening;  // between the parts of one opening
  if (!opening) {
    platform::startAudio(platform::audioRate);
    opening = std::make_unique<platform::StreamOpening>(musicFile, minimumMusicBytes);
  }
  if (!opening->goOn(until)) return true;
  std::string reason;
  std::int64_t musicBytes = 0;
  musicStream = opening->take(&reason, &musicBytes);
  // Dropped before the failure check, so a call after a throw starts a new opening.
  opening.reset();
  if (!musicStream) {
    std::fprintf(stderr, "%s\n", reason.c_str());  // the reason names the file
    throw MusicError("Failed to load music");
  }
  if (musicBytes < demoBeats * bytesPerBeat) {
    std::fprintf(stderr, "%s: %.3f s of music, shorter than the demo's %.1f s; the picture goes on in silence to the end\n",
                 musicFile, static_cast<double>(musicBytes) / bytesPerSecond,
                 static_cast<double>(demoBeats * bytesPerBeat) / bytesPerSecond);
  }
  return false;
}

void startMusic() { musicStream->play(true); }

double beatTime(std::int64_t position) {
  // The cast keeps the division fractional. One beat: 70560 / 44100 = 1.6, quartered 0.4 s, / 60 *
  // 150 = 1.
  return static_cast<double>(position) / platform::audioRate * perChannel * perSampleByte / secondsPerMinute *
         beatsPerMinute;
}

std::int64_t musicPosition() { return musicStream->position(); }

double currentBeatTime(std::int64_t aheadBytes) { return beatTime(musicPosition() + aheadBytes); }

void seekMusic(std::int64_t position) {
  musicStream->setPosition(position);
  if (!paused) musicStream->play(false);
}

void toggleMusicPause() {
  paused = !paused;
  if (paused) {
    musicStream->pause();
  } else {
    musicStream->play(false);
  }
}

bool musicPaused() { return paused; }

std::int64_t startPosition(double beat) {
  // Integer division drops the part frame: beat 1.23 gives 86788.8, rounded 86789, cut to 86788.
  return std::llround(beat * bytesPerBeat) / platform::audioBytesPerFrame * platform::audioBytesPerFrame;
}
