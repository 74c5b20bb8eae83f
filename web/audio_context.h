#pragma once
// The browser's Web Audio under a page's music (the browser's build only), kept in
// Module.cylindricaAudio, the program's own: `context` (the audio context, resumed inside the
// viewer's click, key or touch), `buffer` (the whole decoded track, an AudioBuffer) and `source`
// (the AudioBufferSourceNode playing it, if any). The browser's audio thread plays the track:
// nothing of the page's main thread runs for the sound.
#include <cstdint>
#include <string>

namespace platform::web {

// Makes the page's audio context at `rate` Hz (or at the browser's own rate where it refuses
// that one: the browser then resamples the track), asking for large output buffers (a
// latencyHint of 0.2 s); it stays suspended until resumeAudio. False, with the reason, when
// the browser has no Web Audio.
bool makeAudioContext(int rate, std::string* reason);
// Hands the track to the browser: `frames` sample frames at `rate` Hz, the first
// `decodedFrames` of them copied from `samples` (16-bit interleaved stereo), silence after. The
// copy is converted for the browser in slices, each in a task of the page's (startTrack converts
// what is left, should it come first); the caller may free `samples` on return.
// False, with the reason, when there is no context or the browser cannot hold the track.
bool holdTrack(const std::int16_t* samples, std::int64_t decodedFrames, std::int64_t frames,
               int rate, std::string* reason);
// Stops the source playing, if any, and starts a new one on the held track so that the music
// heard goes on from `offsetSeconds` into it now: returns heardTime() now, when the clock is at
// the offset. A context that has not played yet (suspended until the page's click) plays the
// offset first; a playing one plays what was queued before (its output latency, about 0.7 s in
// Chromium) and then joins the music where the clock has reached.
double startTrack(double offsetSeconds);
// Stops the source playing, if any.
void stopTrack();
// Seconds on the context's clock of the sample heard now: the context's output timestamp
// (output latency included), moved on by the time since it was taken (performance.now), by
// two callback buffers at most (an output that has stalled plays nothing); where the timestamp
// is missing or wrong, the context's current time less its base and output latencies. Never ahead of the
// context's current time.
double heardTime();
// The audio context as the browser has it now: its state as the browser names it ("running",
// "suspended", "closed", "interrupted"; "none" without a context), the seconds since the page
// last asked it to resume and since it first did (resumeAudio; infinity if never), and whether
// its heard time has settled. Only a running context moves heardTime.
struct AudioContextState {
  std::string state;
  double sinceResume = 0;  // seconds
  double sincePlay = 0;    // seconds since the page first asked to play (resumeAudio); infinity if never
  // Running, and its heard time follows the output: two output timestamps in a row agree (or the
  // browser gives none, or the context has run for a second without agreeing ones).
  bool settled = false;
};
AudioContextState audioContextState();
// The page plays (the viewer's click, key or touch, being handled now): resumes the context
// at once, should it be suspended (Safari refuses a resume that comes later); one made after
// this is not suspended.
void resumeAudio();
// Silences the output, or lets it be heard again: a gain of 0 or 1 between every source played
// and the context's destination. The track and the clock go on as before. Kept for a context
// made later.
void setMuted(bool muted);

}  // namespace platform::web
