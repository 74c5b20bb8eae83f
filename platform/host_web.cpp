// A page in a browser: the page's animation frame takes the steps, once the page has said play.
#include <emscripten/emscripten.h>

#include "platform/host.h"
#include "platform/page.h"
#include "platform/web_audio.h"
#include "platform/window_state.h"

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
  const Window* window = windowing().window;
  if (window && window->contextRestored && !held.step(held.context)) emscripten_cancel_main_loop();
}

}  // namespace

void runFrameLoop(FrameStep step, PlayAgain again, void* context) {
  loop = Loop{step, again, context, loop.playing};
  startLoop();
  page::ready();
}

void holdStill(FrameStep step, void* context) {
  held = HeldStill{step, context};
  emscripten_set_main_loop_arg(stillFrame, nullptr, 0, 0);
}

bool hostWantsWarmUp() { return true; }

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
