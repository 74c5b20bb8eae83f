#pragma once
// A page's music stream: the browser plays the decoded track on its own audio thread, and the
// stream's position is a wall clock (sound/playback_clock.h) on one of two clocks.
//
// From the page's click the position runs at once on the steady clock, from where the music
// stands. The browser's audio context needs a moment to start (tens of milliseconds to half a
// second) and its output is heard later still (its latency, about half a second in Chromium):
// the track is not started until the context's heard time is settled (running, its output
// timestamps agreeing), and then it is started where the position is then, so that the sound
// joins the picture where it stands. From then on the position follows the heard time from
// there: the picture neither holds for the context's start nor jumps when it joins.
// A seek, a resume or the loop's return in a settled context starts the track at once and
// follows the heard time, as the join does.
//
// A context that never settles (no output device, an output the browser blocks, a context
// that stays suspended after the click) leaves the position on the steady clock; once it has
// not run for ClockWatch::stillSeconds since the click and since the page last asked it to
// resume, the stream gives up the track and says so once. A joined context whose heard time
// then stands still for as long, and that is not running, gives the position back to the
// steady clock from where it stood, silently, for good; a running one whose heard time stalls
// (an output starved under load) is waited for.
#include <cstdint>
#include <string>

#include "sound/clock_watch.h"
#include "sound/playback_clock.h"
#include "sound/stream.h"

namespace platform {

// What the stream asks of the browser's audio (web/audio_context.h answers in a page; tests
// answer by hand). Times in seconds.
class PageAudio {
 public:
  struct State {
    bool running = false;   // the context runs
    bool settled = false;   // it runs and its heard time follows its output
    std::string name;       // the browser's name for its state ("running", "suspended", ...)
    double sinceResume = 0; // since the page last asked it to resume; infinity if never
    double sincePlay = 0;   // since the page first asked to play; infinity if never
  };
  virtual ~PageAudio() = default;
  // Starts the track so that what is heard goes on from `offset` into it now, stopping the
  // source before: returns the heard time now, at which the music is at the offset.
  virtual double startTrack(double offset) = 0;
  virtual void stopTrack() = 0;
  virtual double heardTime() = 0;
  virtual State state() = 0;
  virtual double wallSeconds() = 0;  // the steady clock
};

class PageStream final : public AudioStream {
 public:
  // `length` bytes, silence after the decoded music included; `held`: the browser holds the
  // track (otherwise the stream is a silent wall clock from the start). `audio` must outlive it.
  PageStream(std::int64_t length, bool held, PageAudio& audio) : length_(length), held_(held), audio_(audio) {}
  ~PageStream() override;
  PageStream(const PageStream&) = delete;
  PageStream& operator=(const PageStream&) = delete;

  void play(bool restart) override;
  void pause() override;
  std::int64_t position() override;
  bool setPosition(std::int64_t bytes) override;
  std::int64_t length() const override { return length_; }

  // What the stream plays on now.
  bool joined() const { return joined_; }  // the track plays and the position follows its heard time
  bool held() const { return held_; }      // false once the stream has given up the track

 private:
  void startAt(std::int64_t bytes);
  std::int64_t onSteadyClock();
  std::int64_t onHeardTime();
  void giveUpTrack(const std::string& state);  // for good, said once

  const std::int64_t length_;
  bool held_;
  PageAudio& audio_;
  bool playing_ = false;
  bool waitingForPage_ = false;  // playing, but the page has not yet asked to play: the clock stands
  bool joined_ = false;
  double steadySince_ = 0;  // wall time the steady clock started from (the play or the click)
  PlaybackClock clock_;     // on the wall clock, or on the heard time once joined
  ClockWatch watch_;        // on the heard time, once joined
};

}  // namespace platform
