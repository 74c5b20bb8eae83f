/*
 * Opens, starts and seeks the music and turns byte positions into beats; initMusic() must succeed
 * before the functions that use musicStream.
 */
#include "app/music.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "platform/audio.h"

void initMusic() {
  platform::startAudio(44100);
  std::string reason;
  musicStream = platform::openStream(musicFile, &reason);
  if (!musicStream) {
    std::fprintf(stderr, "%s: %s\n", musicFile, reason.c_str());
    throw MusicError("Failed to load music");
  }
}

void startMusic() { musicStream->play(true); }

double beatTime(std::int64_t position) {
  // For 70,560 bytes: 1.6 * 0.25 = 0.4 seconds, and 0.4 / 60 * 150 = 1 beat.
  return static_cast<double>(position) / 44100 * 0.5 * 0.5 / 60 * 150;
}

double currentBeatTime() { return beatTime(musicStream->position()); }

void seekMusic(std::int64_t position) {
  musicStream->setPosition(position);
  musicStream->play(false);
}
