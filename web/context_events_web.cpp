// The one listener for the page's lost and restored WebGL context.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "web/context_events.h"

namespace platform::web {
namespace {

// Written by the listener, read by the program between events (both run on the page's thread).
struct ContextEvents {
  std::uint32_t generation = 0;  // losses and restores so far
  std::uint32_t lost = 0;        // 1 from a loss until its restore is taken
  std::uint32_t restored = 0;    // 1 from a restore until it is taken; a loss clears it
};
volatile ContextEvents events;
bool listening = false;

}  // namespace

void listenForContextEvents() {
  if (listening) return;
  listening = true;
  EM_ASM({
    var at = $0 >> 2;  // generation, lost, restored: 32-bit words
    window.addEventListener('webglcontextlost', function(event) {
      event.preventDefault();
      HEAPU32[at] = HEAPU32[at] + 1;
      HEAPU32[at + 1] = 1;
      HEAPU32[at + 2] = 0;  // a restore not yet taken belonged to the context just lost
    }, true);
    window.addEventListener('webglcontextrestored', function() {
      HEAPU32[at] = HEAPU32[at] + 1;
      HEAPU32[at + 2] = 1;
    }, true);
  }, &events);
}

unsigned contextGeneration() {
  listenForContextEvents();
  return events.generation;
}

bool contextLostSeen() { return events.lost != 0; }

bool contextRestoreWaiting() { return events.restored != 0; }

void takeContextRestore() {
  events.lost = 0;
  events.restored = 0;
}

}  // namespace platform::web
