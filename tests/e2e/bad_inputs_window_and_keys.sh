#!/usr/bin/env bash
# The window closed mid-run and keys in floods and past the ends of the music. Closing the
# window (Alt+F4, or the close request a window manager sends) ends the program with 0; a window
# destroyed under it by another client ends it too, never by a signal. Seeks never crash:
# before the start they are refused, past the end they are refused and the music plays on to
# the end of the timeline, where the program ends by itself with 0.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/bad_inputs.bash"
start_display

# Sends WM_DELETE_WINDOW, the close request of a window manager's close button (none runs here).
close_request=$WORK/close_request
cc -x c -o "$close_request" - -lX11 <<'C' || fail "cannot build the close-request helper"
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (!display || argc < 2) return 2;
  Window window = (Window)strtoul(argv[1], NULL, 0);
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}
C

closed_by_alt_f4() {
  local window
  window=$(drawing_window) || { row_fail "never drew a frame (no 'Demo FPS:' title)"; return; }
  press "$window" alt+F4
  expect_end 0
}

closed_by_close_request() {
  local window
  window=$(drawing_window) || { row_fail "never drew a frame (no 'Demo FPS:' title)"; return; }
  "$close_request" "$window"
  expect_end 0
}

destroyed_by_another_client() {
  local window
  window=$(drawing_window) || { row_fail "never drew a frame (no 'Demo FPS:' title)"; return; }
  xdotool windowclose "$window"
  expect_end any
}

# keys WINDOW KEY...: presses the keys one after another as fast as the server takes them.
keys() {
  local window="$1"; shift
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
  xdotool key --clearmodifiers --delay 1 "$@"
}

# keys_then_frames WINDOW KEY...: presses the keys; then frames must go on (the frame loop sets
# the title again) with the program still running. Calls row_fail and fails otherwise.
keys_then_frames() {
  local window="$1" seen; shift
  watch_title "$window"
  keys "$window" "$@"
  still_running "ended during the keys" || return 1
  seen=$(title_sets)
  poll 60 or_exited title_set_since "$seen" || { row_fail "no frames after the keys"; return 1; }
  still_running "ended after the keys" || return 1
}

# 500 arrow-key presses, forward and back alike: frames go on, and Escape still ends it.
arrow_burst() {
  local window burst=()
  window=$(drawing_window) || { row_fail "never drew a frame (no 'Demo FPS:' title)"; return; }
  for _ in $(seq 125); do burst+=(Left Up Right Down); done
  keys_then_frames "$window" "${burst[@]}" || return
  press "$window" Escape
  expect_end 0
}

# Back by 10 s and 25 s at the very start: refused; the program goes on drawing.
seek_before_start() {
  local window burst=()
  window=$(drawing_window) || { row_fail "never drew a frame (no 'Demo FPS:' title)"; return; }
  for _ in $(seq 10); do burst+=(Right Down); done
  keys_then_frames "$window" "${burst[@]}" || return
  press "$window" Escape
  expect_end 0
}

# Forward by 150 s: the last seek that fits lands within 2.5 s of the music's end, past the end
# of the timeline, and the program ends by itself with 0 (before the sound device has taken
# the whole timeline: the seeks, not the music's own pace, carried it there).
seek_past_end() {
  local window burst=()
  window=$(drawing_window) || { row_fail "never drew a frame (no 'Demo FPS:' title)"; return; }
  for _ in $(seq 60); do burst+=(Up); done
  keys "$window" "${burst[@]}"
  expect_end 0
}

row "window closed with Alt+F4"                 - closed_by_alt_f4            ''
row "window closed by a close request"          - closed_by_close_request     ''
row "window destroyed by another client"        - destroyed_by_another_client ''
row "500 arrow-key presses in a burst"          - arrow_burst                 ''
row "seeks before the start"                    - seek_before_start           ''
row "seeks past the end"                        - seek_past_end               ''
finish_rows
