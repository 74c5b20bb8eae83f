/*
 * Moves a playing stream between two clocks by polling. Nothing here runs by itself, so a late
 * join, a stalled context and giving up the track are handled only when position() is called.
 * startAt picks the clock for a new start, onSteadyClock joins the track later, and onHeardTime
 * can fall back. Each switch re-bases clock_ with moveTo, because a time on one clock means
 * nothing on the other.
 */
#include "sound/page_stream.h"

#include <chrono>
#include <cmath>

#include "sound/output.h"
#include "sound/units.h"

namespace platform {
namespace {

AudioTime timeAt(double seconds) {
  return AudioTime{std::chrono::duration_cast<AudioTime::duration>(std::chrono::duration<double>(seconds))};
}

double secondsOf(std::int64_t bytes) { return static_cast<double>(bytes) / audioBytesPerSecond; }

}  // namespace

PageStream::~PageStream() {
  if (joined_) audio_.stopTrack();
}

void PageStream::play(bool restart) {
  if (restart) {
    startAt(0);
  } else if (!playing_) {
    startAt(clock_.floor);
  }
}

void PageStream::pause() {
  if (!playing_) return;
  // Read before the flags change, since joined_ selects the clock. The call may itself join the
  // track, so joined_ is tested only afterwards.
  clock_.floor = position();
  if (joined_) audio_.stopTrack();
  playing_ = false;
  joined_ = false;
  waitingForPage_ = false;
}

std::int64_t PageStream::position() {
  if (!playing_) return clock_.floor;
  return joined_ ? onHeardTime() : onSteadyClock();
}

bool PageStream::setPosition(std::int64_t bytes) {
  if (bytes < 0 || bytes > length_) return false;
  // Rounds down to a whole frame, so that left and right stay in place: at 4 bytes a frame, 1003
  // becomes 1000.
  const std::int64_t aligned = bytes / audioBytesPerFrame * audioBytesPerFrame;
  if (playing_) {
    startAt(aligned);
  } else {
    clock_.floor = aligned;
  }
  return true;
}

void PageStream::startAt(std::int64_t bytes) {
  playing_ = true;
  const PageAudio::State state = audio_.state();
  const bool pageAsked = std::isfinite(state.sincePlay);
  if (held_ && state.settled && pageAsked) {
    const double heard = audio_.startTrack(secondsOf(bytes));
    clock_.moveTo(bytes, timeAt(heard));
    watch_.restart(heard, audio_.wallSeconds());
    joined_ = true;
    return;
  }
  // A joined stream gets here when its context is no longer settled; its old track must not sound
  // on from the old place.
  if (joined_) audio_.stopTrack();
  joined_ = false;
  waitingForPage_ = !pageAsked;
  steadySince_ = audio_.wallSeconds();
  clock_.moveTo(bytes, timeAt(steadySince_));
}

std::int64_t PageStream::onSteadyClock() {
  const double wall = audio_.wallSeconds();
  PageAudio::State state = audio_.state();
  if (waitingForPage_) {
    if (!std::isfinite(state.sincePlay)) return clock_.floor;
    // The clock starts from the page's request to play, which came after the play.
    steadySince_ = wall - state.sincePlay;
    // A first call 0.03 s after the click thus finds the music 0.03 s past the floor.
    clock_.moveTo(clock_.floor, timeAt(steadySince_));
    waitingForPage_ = false;
  }
  const std::int64_t reached = clock_.wallClock(timeAt(wall), length_);
  if (!held_) return reached;
  if (state.settled) {
    const double heard = audio_.startTrack(secondsOf(reached));
    clock_.moveTo(reached, timeAt(heard));
    watch_.restart(heard, wall);
    joined_ = true;
  } else if (!state.running && wall - steadySince_ >= ClockWatch::stillSeconds &&
             state.sinceResume >= ClockWatch::stillSeconds) {
    giveUpTrack(state.name);
  }
  return reached;
}

std::int64_t PageStream::onHeardTime() {
  const double heard = audio_.heardTime();
  const double wall = audio_.wallSeconds();
  const std::int64_t reached = clock_.wallClock(timeAt(heard), length_);
  if (!watch_.stoodStill(heard, wall)) return reached;
  const PageAudio::State state = audio_.state();
  if (state.running) return reached;
  if (state.sinceResume < ClockWatch::stillSeconds) {
    // Counts the stillness from the resume, not from this call, giving the context its full time
    // to restart.
    watch_.restart(heard, wall - state.sinceResume);
    return reached;
  }
  audio_.stopTrack();
  joined_ = false;
  steadySince_ = wall;
  clock_.moveTo(reached, timeAt(wall));
  giveUpTrack(state.name);
  return reached;
}

void PageStream::giveUpTrack(const std::string& state) {
  // Also bars every later join, as both join paths need held_.
  held_ = false;
  noticeSilentClock("the page's audio context is still " + state + " " +
                    std::to_string(static_cast<int>(ClockWatch::stillSeconds)) + " s after the page asked it to play");
}

}  // namespace platform
