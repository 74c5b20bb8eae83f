// A page's output: the browser plays the whole decoded track from its audio thread
// (web/audio_context.h), and a stream's position is read on the steady clock from the click,
// then on the audio context's heard time once it has joined (sound/page_stream.h). Without Web
// Audio, where the browser cannot hold the track, or where its context does not run, streams
// play on a silent wall clock.
#include <chrono>
#include <string>
#include <vector>

#include "sound/output.h"
#include "sound/page_stream.h"
#include "sound/units.h"
#include "web/audio_context.h"

namespace platform {
namespace {

bool contextMade = false;

// The browser's audio, as a page's stream asks it (sound/page_stream.h).
class BrowserAudio final : public PageAudio {
 public:
  double startTrack(double offset) override { return web::startTrack(offset); }
  void stopTrack() override { web::stopTrack(); }
  double heardTime() override { return web::heardTime(); }
  State state() override {
    const web::AudioContextState context = web::audioContextState();
    return State{context.state == "running", context.settled, context.state, context.sinceResume, context.sincePlay};
  }
  double wallSeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};
BrowserAudio browserAudio;

}  // namespace

bool openOutput(std::string* reason) {
  contextMade = web::makeAudioContext(audioRate, reason);
  return contextMade;
}

AudioStream* openDecodedStream(std::vector<std::int16_t> pcm, std::int64_t length) {
  bool held = false;
  if (contextMade) {
    std::string reason;
    held = web::holdTrack(pcm.data(), static_cast<std::int64_t>(pcm.size()) / 2, length / audioBytesPerFrame,
                          audioRate, &reason);
    if (!held) noticeSilentClock(reason);
  }
  // The browser has its own copy: the program keeps none.
  std::vector<std::int16_t>().swap(pcm);
  return new PageStream(length, held, browserAudio);
}

}  // namespace platform
