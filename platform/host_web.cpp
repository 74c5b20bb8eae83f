// A page in a browser: the page's animation frame takes the steps, once the page has said play.
#include <emscripten/emscripten.h>

#include "platform/host.h"
#include "platform/page.h"
#include "platform/web_audio.h"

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

}  // namespace

void runFrameLoop(FrameStep step, PlayAgain again, void* context) {
  loop = Loop{step, again, context, loop.playing};
  startLoop();
  page::ready();
}

void holdStill(FrameStep, void*) {}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_play() {
  platform::loop.playing = true;
  platform::web::resumeAudio();
}

extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_playAgain() {
  using platform::loop;
  if (loop.step == nullptr || !loop.again(loop.context)) return;
  platform::startLoop();
}
