// The page's audio context, its track and its clock (platform/web_audio.h).
#include <emscripten/emscripten.h>

#include "platform/web_audio.h"

namespace platform::web {
namespace {

// The context's output buffer asked for, as its latencyHint. The category 'playback' gives
// chromium on Linux 1024-frame callbacks (23 ms), which a busy machine starves; 0.2 s gets its
// largest, 8192 frames (186 ms), and about 0.5 s of output latency, which the picture follows.
constexpr double outputBufferSeconds = 0.2;

// The browser's words for the last failure, or "" (what the script left in `text`).
std::string reasonFrom(const char* text, const char* fallback) { return *text != '\0' ? text : fallback; }

}  // namespace

bool makeAudioContext(int rate, std::string* reason) {
  char text[256] = "";
  const int made = EM_ASM_INT({
    Module.cylindricaAudio = Module.cylindricaAudio || {};
    const audio = Module.cylindricaAudio;
    if (audio.context) return 1;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      stringToUTF8('this browser has no Web Audio', $1, $2);
      return 0;
    }
    try {
      audio.context = new Context({sampleRate: $0, latencyHint: $3});
    } catch (refused) {
      try {
        audio.context = new Context({latencyHint: $3});
      } catch (error) {
        stringToUTF8('the browser refused an audio context: ' + error.message, $1, $2);
        return 0;
      }
    }
    // Some browsers let a page play before any click: the music still waits for the page's.
    if (!(Module.cylindricaPage && Module.cylindricaPage.playing)) audio.context.suspend();
    return 1;
  }, rate, text, sizeof text, outputBufferSeconds);
  if (made == 0 && reason) *reason = reasonFrom(text, "no audio context");
  return made != 0;
}

bool holdTrack(const std::int16_t* samples, std::int64_t decodedFrames, std::int64_t frames,
               int rate, std::string* reason) {
  char text[256] = "";
  // Frame counts fit a double exactly; the track's two channels are filled in place, so that
  // the browser holds one copy of it (4 bytes a sample) and no other is made on the way.
  const int held = EM_ASM_INT({
    const audio = Module.cylindricaAudio;
    if (!audio || !audio.context) {
      stringToUTF8('no audio context', $4, $5);
      return 0;
    }
    try {
      audio.buffer = audio.context.createBuffer(2, $2, $3);
    } catch (error) {
      stringToUTF8('the browser cannot hold ' + ($2 * 8 / 1e6).toFixed(1) + ' MB of decoded music: ' +
                   error.message, $4, $5);
      return 0;
    }
    const interleaved = HEAP16.subarray($0 >> 1, ($0 >> 1) + 2 * $1);
    for (let channel = 0; channel < 2; ++channel) {
      const out = audio.buffer.getChannelData(channel);
      for (let i = 0, j = channel; i < $1; ++i, j += 2) out[i] = interleaved[j] / 32768;
    }
    return 1;
  }, samples, static_cast<double>(decodedFrames), static_cast<double>(frames), rate, text, sizeof text);
  if (held == 0 && reason) *reason = reasonFrom(text, "the browser cannot hold the music");
  return held != 0;
}

double startTrack(double offsetSeconds) {
  return EM_ASM_DOUBLE({
    const audio = Module.cylindricaAudio;
    const context = audio.context;
    // The audio thread takes the start at its next render quantum, at most one of its callback
    // buffers (baseLatency) past the current time: a start due then is played at its offset.
    // The source before plays up to it.
    const at = context.currentTime + (context.baseLatency || 0) + 128 / context.sampleRate;
    if (audio.source) audio.source.stop(at);
    const source = context.createBufferSource();
    source.buffer = audio.buffer;
    source.connect(context.destination);
    source.start(at, $0);
    source.onended = () => {
      source.disconnect();
      if (audio.source === source) audio.source = null;
    };
    audio.source = source;
    return at;
  }, offsetSeconds);
}

void stopTrack() {
  EM_ASM({
    const audio = Module.cylindricaAudio;
    if (audio && audio.source) audio.source.stop();
  });
}

double heardTime() {
  return EM_ASM_DOUBLE({
    const context = Module.cylindricaAudio && Module.cylindricaAudio.context;
    if (!context) return 0;
    const rendered = context.currentTime;
    if (context.getOutputTimestamp && context.state === 'running') {
      const stamp = context.getOutputTimestamp();
      const since = (performance.now() - stamp.performanceTime) / 1000;
      // A stamp is taken at each of the output's callbacks: one older than a second, from the
      // future or past the rendered time is wrong.
      if (stamp.contextTime > 0 && stamp.performanceTime > 0 && since >= 0 && since < 1 &&
          stamp.contextTime <= rendered) {
        return Math.min(rendered, stamp.contextTime + since);
      }
    }
    return Math.max(0, rendered - (context.outputLatency || context.baseLatency || 0));
  });
}

}  // namespace platform::web
