// The page's audio context and its clock (platform/web_audio.h).
#include <emscripten/emscripten.h>

#include "platform/audio.h"
#include "platform/web_audio.h"

namespace platform::web {

void makeAudioContext() {
  EM_ASM({
    Module.SDL2 = Module.SDL2 || {};
    if (Module.SDL2.audioContext) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;  // SDL then finds no audio either, and the demo plays on a silent clock
    Module.SDL2.audioContext = new Context({sampleRate: $0, latencyHint: 'playback'});
    // Everything played goes through the output's gain (setMuted) to the destination.
    Module.SDL2.outputGain = Module.SDL2.audioContext.createGain();
    Module.SDL2.outputGain.gain.value = Module.SDL2.muted ? 0 : 1;
    Module.SDL2.outputGain.connect(Module.SDL2.audioContext.destination);
    // Some browsers let a page play before any click: the music still waits for the page's.
    if (Module.cylindricaPage && !Module.cylindricaPage.playing) Module.SDL2.audioContext.suspend();
  }, audioRate);
}

void notePlaybackTimes() {
  EM_ASM({
    const node = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
    if (!node) return;
    if (Module.SDL2.outputGain) {  // SDL connected it to the destination
      node.disconnect();
      node.connect(Module.SDL2.outputGain);
    }
    const process = node.onaudioprocess;
    node.onaudioprocess = function(event) {
      Module.SDL2.playbackTime = event.playbackTime;
      process(event);
    };
  });
}

double heardTime() {
  return EM_ASM_DOUBLE({
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return 0;
    if (context.getOutputTimestamp) {
      const stamp = context.getOutputTimestamp();
      if (stamp.contextTime > 0 && stamp.performanceTime > 0) {
        return stamp.contextTime + Math.max(0, performance.now() - stamp.performanceTime) / 1000;
      }
    }
    return Math.max(0, context.currentTime - (context.outputLatency || context.baseLatency || 0));
  });
}

double bufferHeardAt() {
  return EM_ASM_DOUBLE({ return Module.SDL2 && Module.SDL2.playbackTime || 0; });
}

void setMuted(bool muted) {
  EM_ASM({
    Module.SDL2 = Module.SDL2 || {};
    Module.SDL2.muted = $0 !== 0;
    if (Module.SDL2.outputGain) Module.SDL2.outputGain.gain.value = Module.SDL2.muted ? 0 : 1;
  }, muted ? 1 : 0);
}

}  // namespace platform::web
