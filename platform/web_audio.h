#pragma once
// The Web Audio output under SDL's device in a page (the browser's build only): the audio
// context, made at the streams' rate so that SDL plays them unconverted, and the context's
// clock, on which the music's position is read.
namespace platform::web {

// Makes the page's audio context at 44100 Hz, for SDL to open its device on. Until the page
// plays (after the viewer's first click or key, when it resumes the context) it is suspended,
// and the music's clock stands still.
void makeAudioContext();
// Once SDL's device is open: each buffer it is asked for is noted with the time it will play.
void notePlaybackTimes();
// Seconds on the context's clock of the sample heard now: the context's output timestamp,
// moved on by the time since it was taken (the output's latency is in it), or, where the
// browser gives none, its current time less the latency it reports.
double heardTime();
// Seconds on the context's clock at which the buffer being filled starts to be heard.
double bufferHeardAt();
// Silences the output, or lets it be heard again: a gain of 0 or 1 between everything played
// and the context's destination. The streams and their clock go on as before. Kept for a
// context made later.
void setMuted(bool muted);

}  // namespace platform::web
