// The page's side of the channel (platform/page.h): what the program tells the page, as calls of
// its Module.cylindricaPage methods, and the page's requests that the window would get from its
// keys, queued with postHostMessage so that nothing above platform/ knows where they came from.
// cylindrica_play and cylindrica_playAgain are the frame loop's (host_web.cpp).
#include <emscripten/emscripten.h>

#include "platform/page.h"
#include "platform/web_audio.h"
#include "platform/window.h"

namespace platform::page {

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

void shaderFailed(const char* text) {
  EM_ASM({ if (Module.cylindricaPage) Module.cylindricaPage.shaderFailed(UTF8ToString($0)); }, text);
}

}  // namespace platform::page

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
