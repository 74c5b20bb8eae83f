#pragma once
// The one channel between the program and the browser page that runs it (packaging/web/page.js),
// both ways. Every name below is the page's own: tests/page_channel_check.sh checks that page.js
// implements exactly these methods and calls exactly these functions.
//
// What the program tells or asks the page: each function calls the method of the same name of
// the page's Module.cylindricaPage object, if the page has one. A desktop has no page: there they
// do nothing.
namespace platform::page {

// The program's start goes on in parts after its main has returned (host/host.h): main's return
// is not the end of its start.
void startGoesOn();
// Those parts have ended: by now the page has been told ready, stillDrawn or failed, unless the
// start failed without a word.
void startEnded();
// The viewer's loop has started; no frame is drawn until the page says play.
void ready();
// A frame has been presented, drawn at `beat`.
void frameDrawn(double beat);
// The still (--still) has been drawn and presented; the canvas keeps it.
void stillDrawn();
// The viewer's loop has ended (the demo's end, or Escape); "play again" may start it anew.
void ended();
// An error box: the page shows `text` in place of the demo, never as a dialog.
void failed(const char* caption, const char* text);
// A shader did not build (`text`: the line the program prints for it): the desktop program goes
// on without it; the page fails at start-up and shows the text. Not told while the GL context is
// lost: a build fails then for the context's sake, and every program is built anew at its restore.
void shaderFailed(const char* text);
// Whether the page is still fetching the data file at `path` (as the program opens it, relative
// to the data folder): the page starts the program before its large files are in, and a start
// that reads one waits until it has arrived (then it is there, or missing for good). A desktop's
// files are all there: false.
bool stillArriving(const char* path);

}  // namespace platform::page

// What the page asks of the program: functions exported from the page's program (their
// JavaScript names have a leading underscore, Module._cylindrica_play), all defined in one file
// of the browser's build; nothing on a desktop calls them. The sound's are answered there; the
// others go to the handlers the host installs (platform::PageRequests).
extern "C" {

// The viewer's click, key or tap: the demo may play, and the audio context is resumed at once,
// inside the page's handler (Safari refuses a later resume). Again at any later click, key or
// tap, should the browser have suspended the context.
void cylindrica_play();
// "Play again", once the loop has ended: from the beginning, playing.
void cylindrica_playAgain();
// A key, as the window would get it (the page's K and pause button send Space, 32).
void cylindrica_pressKey(int key);
// The music moved to `beat`, as --start would (paused music stays paused).
void cylindrica_seek(double beat);
// The sound off (1) or on (0); the clock runs on either way. Kept for an audio context made later.
void cylindrica_setMuted(int muted);

}  // extern "C"

namespace platform {

// Who answers the page's requests that are not the sound's: the host that runs the program in
// the page installs them (answerPageRequests). A null handler, or one not installed yet, drops
// its request, except for play: a play asked for before a handler is installed is answered when
// one is.
struct PageRequests {
  void (*play)() = nullptr;          // cylindrica_play, after the audio context is resumed
  void (*playAgain)() = nullptr;     // cylindrica_playAgain
  void (*pressKey)(int key) = nullptr;  // cylindrica_pressKey
  void (*seek)(double beat) = nullptr;  // cylindrica_seek
};
// Installs `requests` in place of those installed before (the browser's build only).
void answerPageRequests(const PageRequests& requests);

}  // namespace platform
