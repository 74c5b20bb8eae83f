// A page in a browser: the page's animation frame takes the steps, and the page (its script
// Module.cylindricaPage, packaging/web/page.js) is told what the program does.
#include <emscripten/emscripten.h>

#include "platform/host.h"
#include "platform/web_audio.h"
#include "platform/window.h"

namespace platform {
namespace {

struct Loop {
  FrameStep step = nullptr;
  PlayAgain again = nullptr;
  void* context = nullptr;
};
Loop loop;

// The page's viewer has clicked or pressed a key: sound may play, so the demo may run.
bool pagePlaying() {
  return EM_ASM_INT({ return Module.cylindricaPage && Module.cylindricaPage.playing ? 1 : 0; }) != 0;
}

void animationFrame(void*) {
  if (!pagePlaying()) return;
  if (loop.step(loop.context)) return;
  emscripten_cancel_main_loop();
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.ended(); });
}

void startLoop() { emscripten_set_main_loop_arg(animationFrame, nullptr, 0, 0); }

}  // namespace

void runFrameLoop(FrameStep step, PlayAgain again, void* context) {
  loop = Loop{step, again, context};
  startLoop();
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.ready(); });
}

bool hostWantsStill() {
  return EM_ASM_INT({ return Module.cylindricaPage && Module.cylindricaPage.still ? 1 : 0; }) != 0;
}

void stillDrawn() {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.stillDrawn(); });
}

void frameDrawn(double beat) {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.frameDrawn($0); }, beat);
}

}  // namespace platform

// The page's "play again", once the loop has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_playAgain() {
  using platform::loop;
  if (loop.step == nullptr || !loop.again(loop.context)) return;
  platform::startLoop();
}

// The page's controls (packaging/web/page.js), as requests the window would get from its keys:
// a key (the page's K and pause button send Space), a seek to a beat, and the sound on or off
// (the clock runs on either way).
extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_pressKey(int key) {
  platform::Message message;
  message.kind = platform::MessageKind::KeyDown;
  message.key = key;
  platform::postHostMessage(message);
}

extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_seek(double beat) {
  platform::Message message;
  message.kind = platform::MessageKind::Seek;
  message.beat = beat;
  platform::postHostMessage(message);
}

extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_setMuted(int muted) { platform::web::setMuted(muted != 0); }
