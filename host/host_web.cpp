// A page in a browser: the page's animation frame takes the steps, once the page has said play.
// The host answers the page's requests: play and play again are the loop's, a key or a seek is
// queued for the window as if the window system had sent it.
#include <emscripten/emscripten.h>

#include "host/host.h"
#include "web/page.h"
#include "window/window.h"

namespace platform {
namespace {

struct Loop {
  FrameStep step = nullptr;
  PlayAgain again = nullptr;
  void* context = nullptr;
  bool playing = false;  // the page has said play (cylindrica_play)
};
Loop loop;

void animationFrame(void*) {
  if (!loop.playing) return;
  if (loop.step(loop.context)) return;
  emscripten_cancel_main_loop();
  page::ended();
}

void startLoop() { emscripten_set_main_loop_arg(animationFrame, nullptr, 0, 0); }

// A still changes in a page only when a lost context is given back: an animation frame takes a
// step then, which finds the ContextRestored message at once and draws the still anew.
struct HeldStill {
  FrameStep step = nullptr;
  void* context = nullptr;
};
HeldStill held;

void stillFrame(void*) {
  if (contextRestoreWaiting() && !held.step(held.context)) emscripten_cancel_main_loop();
}

// A start in parts: each part a task of its own (a timeout of 0), until the last.
struct StartingParts {
  StartPart part = nullptr;
  Started started = nullptr;
  void* context = nullptr;
};
StartingParts starting;

void nextStartPart(void*) {
  if (starting.part(starting.context)) {
    emscripten_async_call(nextStartPart, nullptr, 0);
    return;
  }
  starting.started(starting.context);
  page::startEnded();
}

void play() { loop.playing = true; }

void playAgain() {
  if (loop.step == nullptr || !loop.again(loop.context)) return;
  startLoop();
}

void pressKey(int key) {
  Message message;
  message.kind = MessageKind::KeyDown;
  message.key = key;
  postHostMessage(message);
}

void seek(double beat) {
  Message message;
  message.kind = MessageKind::Seek;
  message.beat = beat;
  postHostMessage(message);
}

constexpr PageRequests requests{play, playAgain, pressKey, seek};

}  // namespace

void startInParts(StartPart part, Started started, void* context) {
  starting = StartingParts{part, started, context};
  page::startGoesOn();
  emscripten_async_call(nextStartPart, nullptr, 0);
}

void runFrameLoop(FrameStep step, PlayAgain again, void* context) {
  loop = Loop{step, again, context, loop.playing};
  answerPageRequests(requests);
  startLoop();
  page::ready();
}

void holdStill(FrameStep step, void* context) {
  held = HeldStill{step, context};
  answerPageRequests(requests);
  emscripten_set_main_loop_arg(stillFrame, nullptr, 0, 0);
}

bool hostWantsWarmUp() { return true; }

}  // namespace platform
