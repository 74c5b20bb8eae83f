# Shared by the end-to-end scripts: each runs the real program under its own Xvfb server.
# Usage from a script: source "$(dirname "$0")/lib/common.bash" "$@"   (args: demo binary, source dir)
#
# Every wait here re-checks a condition (a window, a title, a line of output, a file, the
# program's exit). Its time limit is only a safety net: running out of it means the awaited
# thing never happened, and callers fail naming it. Nothing is judged by elapsed time.
#
# Sound goes through SDL's disk driver into $SOUND, which takes the bytes at the pace of a sound
# card. The program's clock is the music position, which never runs ahead of what the device
# has been handed, so that file is the clock by which the scripts tell what the music alone
# would have reached: one beat is 70,560 bytes (16-bit stereo at 44100 Hz, 150 beats a minute).
set -euo pipefail
DEMO="$(realpath "$1")"
SOURCE_DIR="$2"
WORK="$(mktemp -d)"
SOUND="$WORK/sound.raw"
BEAT_BYTES=70560
TIMELINE_BYTES=$((304 * BEAT_BYTES))
XVFB_PID=""
DEMO_PID=""
TITLE_SPY_PID=""

# The program goes before its X server: one that loses its display while it runs may never end.
cleanup() {
  stop_demo
  stop_watching_title
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$WORK"/*.err; do [ -f "$f" ] && { echo "--- $f" >&2; tail -20 "$f" >&2; }; done
  exit 1
}

# poll SECONDS COMMAND...: runs COMMAND until it succeeds, pausing 0.1 s between tries; returns
# 1 if it still fails after SECONDS.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Starts Xvfb and exports DISPLAY. -noreset: by default an X server resets whenever its last
# client disconnects, and refuses connections meanwhile; every short-lived xwininfo or xdotool
# call would open such a window for the program's own connection to fail in. Each script claims
# its display number with an flock (released by the kernel however the script ends), so
# concurrent scripts never start servers on one number.
start_display() {
  local size="${1:-1280x1024x24}"
  local n
  for n in $(seq 100 199); do
    exec {DISPLAY_CLAIM}>"/tmp/.demo-e2e-display-$n.lock"
    if ! flock -n "$DISPLAY_CLAIM"; then
      exec {DISPLAY_CLAIM}>&-
      continue
    fi
    if [ -e "/tmp/.X$n-lock" ] && kill -0 "$(tr -d ' ' <"/tmp/.X$n-lock")" 2>/dev/null; then
      exec {DISPLAY_CLAIM}>&-
      continue
    fi
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    poll 60 display_answers_or_died ":$n" || true
    if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    exec {DISPLAY_CLAIM}>&-
  done
  fail "could not start Xvfb: $(tail -2 "$WORK/xvfb.log" 2>/dev/null)"
}

# display_answers_or_died :N: the X server answers on :N, or it has died.
display_answers_or_died() { DISPLAY="$1" xdpyinfo >/dev/null 2>&1 || ! kill -0 "$XVFB_PID" 2>/dev/null; }

# A directory holding the demo's data files, which a test may then change.
make_data_dir() {
  local dir="$WORK/data"
  mkdir -p "$dir"
  cp -r "$SOURCE_DIR"/data/. "$dir"/
  echo "$dir"
}

# fresh_output: empties $WORK/demo.out and demo.err before a program starts in the background.
# The background start's own redirection empties them only once its process runs, so a check
# made at once could still read the previous run's lines.
fresh_output() { : >"$WORK/demo.out"; : >"$WORK/demo.err"; }

# start_demo DIR ARGS...: runs the demo in DIR in the background, sound into $SOUND; output in
# $WORK/demo.out/.err. DEMO_ENV="NAME=value ..." adds to (or overrides) its environment.
start_demo() {
  local dir="$1"; shift
  rm -f "$SOUND"
  fresh_output
  # shellcheck disable=SC2086  # DEMO_ENV is a list of NAME=value words
  (cd "$dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SOUND" \
    ${DEMO_ENV:-} "$DEMO" "$@") >"$WORK/demo.out" 2>"$WORK/demo.err" &
  DEMO_PID=$!
}

# The program has exited (or was never started).
demo_exited() { [ -z "$DEMO_PID" ] || ! kill -0 "$DEMO_PID" 2>/dev/null; }

# stop_demo: ends a program still running (SIGTERM, then SIGKILL if it has not gone 30 s later)
# and waits for it; DEMO_CODE is left as it was.
stop_demo() {
  [ -n "$DEMO_PID" ] || return 0
  kill -TERM "$DEMO_PID" 2>/dev/null || true
  kill -CONT "$DEMO_PID" 2>/dev/null || true
  poll 30 demo_exited || kill -KILL "$DEMO_PID" 2>/dev/null || true
  wait "$DEMO_PID" 2>/dev/null || true
  DEMO_PID=""
}

# pause_demo / resume_demo: SIGSTOP freezes the program and its sound device with it, so its
# clock, never ahead of what the device has taken, stands still (within the device's buffer)
# while a script looks at the screen at its own pace.
pause_demo() { kill -STOP "$DEMO_PID" 2>/dev/null || fail "the program ended unexpectedly"; }
resume_demo() { kill -CONT "$DEMO_PID" 2>/dev/null || fail "the program ended unexpectedly"; }

# collect_exit: after demo_exited, sets DEMO_CODE to the program's exit code.
collect_exit() {
  DEMO_CODE=0
  [ -z "$DEMO_PID" ] || wait "$DEMO_PID" || DEMO_CODE=$?
  DEMO_PID=""
}

# wait_demo SECONDS: waits for the program to exit; sets DEMO_CODE to its exit code, or to
# "timeout" if it still runs after SECONDS.
wait_demo() {
  DEMO_CODE=timeout
  if poll "$1" demo_exited; then collect_exit; fi
}

# expect_exit CODE ACTION: waits for the program to exit; fails unless it exited with CODE before
# its sound device had taken the whole timeline, that is by ACTION, not by the music's end.
expect_exit() {
  wait_demo 60
  [ "$DEMO_CODE" != timeout ] || fail "$2 did not end the program (still running after 60 s)"
  [ "$DEMO_CODE" = "$1" ] || fail "exit code after $2: $DEMO_CODE (expected $1)"
  before_timeline_end || fail "ended only once the music had played the whole timeline, not by $2"
}

# The id of a viewable error box ("Error" or "ERROR"), or nothing.
error_box() {
  xwininfo -root -children 2>/dev/null |
    awk 'index($0, "\"Error\"") || index($0, "\"ERROR\"") { print $1 }' |
    while read -r id; do
      xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && { echo "$id"; break; }
    done
}

# One check of wait_dismissing: presses Return on an error box (its OK, as a viewer would),
# then tells whether the program has exited.
dismissed_and_exited() {
  local box
  box=$(error_box)
  [ -z "$box" ] || press "$box" Return
  demo_exited
}

# wait_dismissing SECONDS: wait_demo that dismisses every error box the program shows meanwhile.
wait_dismissing() {
  DEMO_CODE=timeout
  if poll "$1" dismissed_and_exited; then collect_exit; fi
}

# window_named PREFIX: prints the id of a viewable top-level window whose name starts with
# PREFIX (from the X server's window tree; no window manager runs here); fails if none.
window_named() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk -v p="\"$1" 'index($0, p) { print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable"; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# find_window PREFIX SECONDS: waits for window_named PREFIX and prints the window's id.
find_window() { poll "$2" window_named "$1"; }

# drawing_window [SECONDS]: waits until the program draws frames (its title shows the frame
# count, set after a second of frames) and prints the window's id.
drawing_window() { find_window "Demo FPS:" "${1:-120}"; }

# size_of WINDOW: WIDTHxHEIGHT of the window.
size_of() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }

# press WINDOW KEY...: gives the window the keyboard focus and presses the keys in turn.
press() {
  local window="$1"; shift
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
  xdotool key --clearmodifiers "$@"
}

# or_exited COMMAND...: COMMAND succeeds, or the program has exited (then waiting on is useless).
or_exited() { "$@" || demo_exited; }

# output_has PATTERN: the program's standard output or error matches the extended regex.
output_has() { grep -Eq -- "$1" "$WORK/demo.out" "$WORK/demo.err"; }

# watch_title WINDOW: from now on every setting of the window's title adds a line to
# $WORK/titles.log (xprop -spy, whose first line is the title it found); returns once that first
# line is there, so title_sets counts only settings from here on.
watch_title() {
  stop_watching_title
  xprop -spy -id "$1" WM_NAME >"$WORK/titles.log" 2>/dev/null &
  TITLE_SPY_PID=$!
  poll 60 title_logged || fail "xprop never reported the title of window $1"
}
# title_logged: watch_title's log holds its first line.
title_logged() { [ -s "$WORK/titles.log" ]; }

# stop_watching_title: ends watch_title's xprop.
stop_watching_title() {
  if [ -n "$TITLE_SPY_PID" ]; then
    kill "$TITLE_SPY_PID" 2>/dev/null || true
    wait "$TITLE_SPY_PID" 2>/dev/null || true
    TITLE_SPY_PID=""
  fi
}

# title_sets: how many lines watch_title has logged so far.
title_sets() { wc -l <"$WORK/titles.log"; }

# title_set_since COUNT: the title has been set again since title_sets gave COUNT: the frame
# loop, which alone sets it, has run since.
title_set_since() { [ "$(title_sets)" -gt "$1" ]; }

# sound_bytes: bytes the sound device has taken so far (0 before it opened, or without one).
sound_bytes() { stat -c %s "$SOUND" 2>/dev/null || echo 0; }

# music_bytes: bytes the sound device has taken since its first non-silent one, where the music
# began (the song is audible from its first sample).
music_bytes() {
  local first size
  first=$({ cmp "$SOUND" /dev/zero 2>&1 || true; } | sed -n 's/.* differ: [a-z]* \([0-9]*\),.*/\1/p')
  size=$(sound_bytes)  # after cmp: the file only grows, so it holds the byte cmp found
  if [ -n "$first" ]; then echo $((size - first + 1)); else echo 0; fi
}

# music_ran_out: the last beat the device took is silence after music: the stream has ended.
music_ran_out() {
  [ "$(music_bytes)" -gt "$BEAT_BYTES" ] &&
    tail -c "$BEAT_BYTES" "$SOUND" | cmp -s -n "$BEAT_BYTES" - /dev/zero
}

# before_timeline_end: the sound device took less than the whole timeline (304 beats), so the
# program, which from the start can end by itself only once the music has reached beat 304,
# was ended by something else.
before_timeline_end() { [ "$(sound_bytes)" -lt "$TIMELINE_BYTES" ]; }
