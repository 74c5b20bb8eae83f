// The page's side of the channel, both ways: what the program tells the page, as calls of its
// Module.cylindricaPage methods, and every function the page calls, each answered here (the
// sound's) or by the handler the host installed.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "web/audio_context.h"
#include "web/page.h"

namespace platform::page {

void startGoesOn() {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.startGoesOn(); });
}

void startEnded() {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.startEnded(); });
}

void ready() {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.ready(); });
}

void frameDrawn(double beat) {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.frameDrawn($0); }, beat);
}

void stillDrawn() {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.stillDrawn(); });
}

void ended() {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.ended(); });
}

void failed(const char* caption, const char* text) {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.failed(UTF8ToString($0), UTF8ToString($1)); },
         caption, text);
}

// A shader built on a lost context fails for the context's sake: the page is not told (every
// program is built anew once the context is given back).
void shaderFailed(const char* text) {
  if (emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context())) return;
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.shaderFailed(UTF8ToString($0)); }, text);
}

bool stillArriving(const char* path) {
  return EM_ASM_INT({
    return Module.cylindricaPage && Module.cylindricaPage.stillArriving(UTF8ToString($0)) ? 1 : 0;
  }, path) != 0;
}

}  // namespace platform::page

namespace platform {
namespace {

PageRequests handlers;
bool playAsked = false;  // a play came before any handler of it: answered at the install

}  // namespace

void answerPageRequests(const PageRequests& requests) {
  handlers = requests;
  if (playAsked && handlers.play) {
    playAsked = false;
    handlers.play();
  }
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_play() {
  if (platform::handlers.play) {
    platform::handlers.play();
  } else {
    platform::playAsked = true;
  }
  platform::web::resumeAudio();
}

extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_playAgain() {
  if (platform::handlers.playAgain) platform::handlers.playAgain();
}

extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_pressKey(int key) {
  if (platform::handlers.pressKey) platform::handlers.pressKey(key);
}

extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_seek(double beat) {
  if (platform::handlers.seek) platform::handlers.seek(beat);
}

extern "C" EMSCRIPTEN_KEEPALIVE void cylindrica_setMuted(int muted) { platform::web::setMuted(muted != 0); }
