// The page's audio context, its track and its clock (web/audio_context.h).
#include <emscripten/emscripten.h>

#include "web/audio_context.h"

namespace platform::web {
namespace {

// The context's output buffer asked for, as its latencyHint. The category 'playback' gives
// chromium on Linux 1024-frame callbacks (23 ms), which a busy machine starves; 0.2 s gets its
// largest, 8192 frames (186 ms), and about 0.5 s of output latency, which the picture follows.
constexpr double outputBufferSeconds = 0.2;
// The track's frames converted for the browser in one task of the page's: 20 s of music, a few
// milliseconds.
constexpr int sliceFrames = 20 * 44100;
// How far two successive output timestamps may disagree on when the context's time 0 was heard
// and still be trusted, in ms: a steady output's agree within a few, the first ones after a
// resume differ by a callback buffer (186 ms).
constexpr double stampAgreementMs = 20;

// How long a running context's heard time may go without two agreeing output timestamps before
// it is taken as settled all the same (its rendered time less its latencies), in seconds of its
// own time: a steady output agrees within two callback buffers (0.4 s).
constexpr double settleSeconds = 1.0;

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
    // Every source plays through the output's gain (setMuted) to the destination.
    audio.gain = audio.context.createGain();
    audio.gain.gain.value = audio.muted ? 0 : 1;
    audio.gain.connect(audio.context.destination);
    // Some browsers let a page play before any click: the music still waits for the page's.
    if (!audio.playing) audio.context.suspend();
    // A stamp is trusted once it and the stamp before it agree on when the context's time 0
    // was heard (performanceTime - contextTime, within stampAgreementMs): the first stamps after
    // a resume, and those around a gap in the output, name times that the output then does not
    // keep, and a clock that followed them would run ahead, then stand still.
    audio.stamp = null;
    audio.stampTrusted = false;
    audio.heard = () => {
      const context = audio.context;
      const rendered = context.currentTime;
      if (context.getOutputTimestamp && context.state === 'running') {
        const stamp = context.getOutputTimestamp();
        const last = audio.stamp;
        if (!last || stamp.contextTime !== last.contextTime || stamp.performanceTime !== last.performanceTime) {
          audio.stampTrusted = last !== null && stamp.contextTime > last.contextTime &&
              Math.abs((stamp.performanceTime - stamp.contextTime * 1000) -
                       (last.performanceTime - last.contextTime * 1000)) <= $4;
          audio.stamp = stamp;
        }
        const since = (performance.now() - stamp.performanceTime) / 1000;
        // A stamp is taken each time the context renders a callback buffer (baseLatency): one
        // from the future or past the rendered time is wrong. Two buffers without a stamp, the
        // output has stalled, and the sound with it: the time heard stands still.
        if (audio.stampTrusted && stamp.contextTime > 0 && stamp.performanceTime > 0 && since >= 0 &&
            stamp.contextTime <= rendered) {
          const stall = 2 * Math.max(context.baseLatency || 0, 128 / context.sampleRate);
          return Math.min(rendered, stamp.contextTime + Math.min(since, stall));
        }
      }
      // What is rendered is heard after the context's own buffer and the output's.
      return Math.max(0, rendered - (context.baseLatency || 0) - (context.outputLatency || 0));
    };
    return 1;
  }, rate, text, sizeof text, outputBufferSeconds, stampAgreementMs);
  if (made == 0 && reason) *reason = reasonFrom(text, "no audio context");
  return made != 0;
}

bool holdTrack(const std::int16_t* samples, std::int64_t decodedFrames, std::int64_t frames,
               int rate, std::string* reason) {
  char text[256] = "";
  // Frame counts fit a double exactly; the track's two channels are filled in place, so that
  // the browser holds one copy of it (4 bytes a sample) and, while they are filled, the 16-bit
  // samples.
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
    // The samples are converted a slice at a time, each in a task of its own, from a copy of
    // them (the program frees its own): the whole track is tens of milliseconds of the page's
    // thread, more on a slow phone. A start before the last slice converts the rest at once.
    let interleaved = HEAP16.slice($0 >> 1, ($0 >> 1) + 2 * $1);
    const decoded = $1;
    const left = audio.buffer.getChannelData(0);
    const right = audio.buffer.getChannelData(1);
    let next = 0;  // the first frame not yet converted
    const convertUntil = (until) => {
      for (let j = 2 * next; next < until; ++next, j += 2) {
        left[next] = interleaved[j] / 32768;
        right[next] = interleaved[j + 1] / 32768;
      }
      if (next === decoded) interleaved = null;
    };
    audio.convertTrack = () => convertUntil(decoded);
    const slice = () => {
      if (interleaved === null) return;
      convertUntil(Math.min(decoded, next + $6));
      if (next < decoded) setTimeout(slice, 0);
    };
    setTimeout(slice, 0);
    return 1;
  }, samples, static_cast<double>(decodedFrames), static_cast<double>(frames), rate, text, sizeof text,
     sliceFrames);
  if (held == 0 && reason) *reason = reasonFrom(text, "the browser cannot hold the music");
  return held != 0;
}

double startTrack(double offsetSeconds) {
  return EM_ASM_DOUBLE({
    const audio = Module.cylindricaAudio;
    const context = audio.context;
    audio.convertTrack();
    // A suspended context has rendered nothing: a start at its current time is on time. A
    // running one takes the start at its next render quantum, at most one of its callback
    // buffers (baseLatency) past its current time; the source before plays up to it.
    const at = context.currentTime +
        (context.state === 'running' ? (context.baseLatency || 0) + 128 / context.sampleRate : 0);
    if (audio.source) audio.source.stop(at);
    const source = context.createBufferSource();
    source.buffer = audio.buffer;
    source.connect(audio.gain);
    // The clock goes on from the offset at once; the source joins it where it will be when the
    // source is heard.
    const heard = audio.heard();
    source.start(at, $0 + Math.max(0, at - heard));
    source.onended = () => {
      source.disconnect();
      if (audio.source === source) audio.source = null;
    };
    audio.source = source;
    return heard;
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
    const audio = Module.cylindricaAudio;
    return audio && audio.heard ? audio.heard() : 0;
  });
}

AudioContextState audioContextState() {
  char text[32] = "";
  double times[2] = {0, 0};  // since the last resume, since the first
  const int settled = EM_ASM_INT({
    const audio = Module.cylindricaAudio;
    const context = audio && audio.context;
    stringToUTF8(context ? String(context.state) : 'none', $0, $1);
    const since = (at) => at !== undefined ? (performance.now() - at) / 1000 : Infinity;
    HEAPF64[$2 >> 3] = since(audio && audio.resumedAt);
    HEAPF64[($2 >> 3) + 1] = since(audio && audio.playAskedAt);
    if (!context || context.state !== 'running') return 0;
    audio.heard();  // takes the newest output timestamp
    return audio.stampTrusted || !context.getOutputTimestamp || context.currentTime > $3 ? 1 : 0;
  }, text, sizeof text, times, settleSeconds);
  return AudioContextState{text, times[0], times[1], settled != 0};
}

void resumeAudio() {
  EM_ASM({
    Module.cylindricaAudio = Module.cylindricaAudio || {};
    const audio = Module.cylindricaAudio;
    audio.playing = true;
    audio.resumedAt = performance.now();
    if (audio.playAskedAt === undefined) audio.playAskedAt = audio.resumedAt;
    if (audio.context && audio.context.state !== 'running') audio.context.resume();
  });
}

void setMuted(bool muted) {
  EM_ASM({
    Module.cylindricaAudio = Module.cylindricaAudio || {};
    const audio = Module.cylindricaAudio;
    audio.muted = $0 !== 0;
    if (audio.gain) audio.gain.gain.value = audio.muted ? 0 : 1;
  }, muted ? 1 : 0);
}

}  // namespace platform::web
