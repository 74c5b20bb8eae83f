/*
 * Asks a PulseAudio server for this process's stream latency at a fixed interval and converts the
 * answers to bytes for the playback clock. watchServerLatency connects, waits until the context is
 * ready or has failed, and arms a timer; onTimer then sends a query and rearms itself, and
 * onStreamInfo passes on the first match. From then on the Watcher is used on libpulse's thread,
 * where the report callback runs too, so that callback must lock whatever it shares. Built without
 * libpulse, watching returns false at once.
 */
#include "sound/server_latency.h"

#include "sound/units.h"

#if DEMO_HAVE_PULSE

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/thread-mainloop.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr pa_usec_t queryInterval = 250000;  // microseconds

struct Watcher {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  LatencyReport report;
  std::string pid;      // this process's id as the server's stream properties give it
  AudioTime asked{};    // when the pending query was sent
  bool reported = false;  // within the pending query's answer
};

// Runs once for each sink input on the server, other programs' included, then once more with
// `last` nonzero to end the list. Corked (paused) streams are passed over.
void onStreamInfo(pa_context*, const pa_sink_input_info* info, int last, void* data) {
  auto* watcher = static_cast<Watcher*>(data);
  if (last != 0 || info == nullptr) return;
  if (watcher->reported || info->corked) return;
  const char* owner = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
  if (owner == nullptr || watcher->pid != owner) return;
  watcher->reported = true;
  watcher->report(static_cast<std::int64_t>(info->buffer_usec + info->sink_usec), watcher->asked, steadyNow());
}

void onTimer(pa_mainloop_api*, pa_time_event* event, const struct timeval*, void* data) {
  auto* watcher = static_cast<Watcher*>(data);
  // Returning before the restart below leaves the timer unarmed, so polling ends for good.
  if (pa_context_get_state(watcher->context) != PA_CONTEXT_READY) return;  // the server is gone
  watcher->asked = steadyNow();
  watcher->reported = false;
  if (pa_operation* query = pa_context_get_sink_input_info_list(watcher->context, onStreamInfo, watcher)) {
    pa_operation_unref(query);
  }
  pa_context_rttime_restart(watcher->context, event, pa_rtclock_now() + queryInterval);
}

void onState(pa_context*, void* data) { pa_threaded_mainloop_signal(static_cast<Watcher*>(data)->loop, 0); }

}  // namespace

bool watchServerLatency(LatencyReport report) {
  auto* watcher = new Watcher;  // lives as long as the process: libpulse's thread uses it
  watcher->report = std::move(report);
  watcher->pid = std::to_string(getpid());
  watcher->loop = pa_threaded_mainloop_new();
  if (watcher->loop != nullptr) {
    watcher->context = pa_context_new(pa_threaded_mainloop_get_api(watcher->loop), "demo latency");
  }
  if (watcher->context == nullptr) {
    if (watcher->loop != nullptr) pa_threaded_mainloop_free(watcher->loop);
    delete watcher;
    return false;
  }
  pa_context_set_state_callback(watcher->context, onState, watcher);
  // Held from before the thread starts until the timer is armed. The wait below releases it while
  // sleeping, so onState cannot signal between the state check and the wait, where the wake-up
  // would be lost.
  pa_threaded_mainloop_lock(watcher->loop);
  bool ready = false;
  if (pa_context_connect(watcher->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
      pa_threaded_mainloop_start(watcher->loop) >= 0) {
    for (;;) {
      const pa_context_state_t state = pa_context_get_state(watcher->context);
      if (state == PA_CONTEXT_READY) ready = true;
      if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) break;
      pa_threaded_mainloop_wait(watcher->loop);
    }
  }
  if (ready) pa_context_rttime_new(watcher->context, pa_rtclock_now() + queryInterval, onTimer, watcher);
  pa_threaded_mainloop_unlock(watcher->loop);
  if (!ready) {
    // Stopping joins the loop's thread, so the lock must be released first; only then can the
    // context, the loop and the watcher that the callbacks use be freed.
    pa_threaded_mainloop_stop(watcher->loop);
    pa_context_unref(watcher->context);
    pa_threaded_mainloop_free(watcher->loop);
    delete watcher;
  }
  return ready;
}

}  // namespace platform

#else

namespace platform {
bool watchServerLatency(LatencyReport) { return false; }
}  // namespace platform

#endif

namespace platform {

std::int64_t serverLatencyBytes(std::int64_t microseconds, AudioTime asked, AudioTime answered, AudioTime lastFill) {
  if (lastFill == AudioTime{} || lastFill > asked - serverFillInTransit) return -1;
  const AudioTime at = asked + (answered - asked) / 2;
  const std::int64_t sinceFill = std::chrono::duration_cast<std::chrono::microseconds>(at - lastFill).count();
  // A report of 250000 with the midpoint 10 ms after the fill gives 260000 microseconds: 11466
  // frames, 45864 bytes. Dividing before the multiplication by the frame size keeps the result on
  // a whole frame.
  return (microseconds + sinceFill) * audioRate / 1000000 * audioBytesPerFrame;
}

}  // namespace platform
