#pragma once
// The program's start-up, each step of its table (show/startup.h) timed.
// Runs in the current directory (the data folder) on whatever SDL video and audio drivers the
// environment selects; the benchmark uses the offscreen video driver and the dummy audio one.

// CLOCK_MONOTONIC in seconds: comparable between a parent and the processes it starts.
double monotonicSeconds();

struct StartupTimes {
  bool music = true;  // open and start mzk.mp3; without it no beat clock exists
  // Seconds each, in start-up order, by the table's step names.
  double window = 0;      // "window and context": display, window, GL contexts, GL entry points
  double musicDecode = 0; // "music": audio device, mzk.mp3 decoded
  double shaders = 0;     // "shaders": vertex array and the eleven programs
  double captions = 0;    // "captions": the ten pictures (decoding started with the window)
  double targets = 0;     // "render targets": sceneTarget and copyTarget
  double rest = 0;        // "playback", "camera and lights", "show file", "screen quad"
  double firstFrame = 0;  // the first frame at the music's beat, presented and finished
};

// Brings the demo up at width x height. False (the reason on standard error) when a step
// fails. With steps->music the first frame is drawn and timed too.
bool runStartup(int width, int height, StartupTimes* steps);
