#!/usr/bin/env bash
# What a new user meets first, without forcing a video driver: with no display the program ends
# with exit code 1 and the cannot-open-a-display line rather than playing offscreen; an option
# typed near a known one is refused with "did you mean" and exit code 10 before any window
# opens; --res WxH is refused with the two-argument hint; --start=296 starts near the end and
# the program ends by itself; -h prints the help and --version the release's version
# (packaging/release.txt).
source "$(dirname "$0")/lib/common.bash" "$@"

# launch DIR ENV... -- ARGS...: runs the demo in DIR in the background, its environment changed
# by ENV (env's own arguments: every -u NAME before any NAME=value); output in $WORK/demo.out
# and demo.err.
launch() {
  local dir="$1"; shift
  local changes=()
  while [ "$1" != "--" ]; do changes+=("$1"); shift; done
  shift
  fresh_output
  (cd "$dir" && exec env "${changes[@]}" SDL_AUDIODRIVER=dummy "$DEMO" "$@") >"$WORK/demo.out" 2>"$WORK/demo.err" &
  DEMO_PID=$!
}

data=$(make_data_dir)

# No display, and no video driver named: a display that does not exist, then none at all. The
# Wayland socket folder goes too, so that no desktop session of the machine is found instead.
no_display=(-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR)
for display in DISPLAY=:4242 "-u DISPLAY"; do
  # shellcheck disable=SC2086  # "-u DISPLAY" is two of env's arguments
  launch "$data" "${no_display[@]}" $display -- --res 320 180
  wait_demo 30
  [ "$DEMO_CODE" = 1 ] || fail "no display ($display): exit code $DEMO_CODE, expected 1"
  grep -q "^video: cannot open a display: " "$WORK/demo.err" || fail "no display ($display): no cannot-open-a-display line"
  grep -q "^Error: Failed to create window!" "$WORK/demo.err" || fail "no display ($display): no 'Failed to create window!'"
done

start_display

# One check while a refusal is awaited: notes in WINDOW_SEEN a window of the demo, dismisses an
# error box, then tells whether the program has exited.
refusal_awaited() {
  if xwininfo -root -children 2>/dev/null | grep -q '"Demo'; then WINDOW_SEEN=yes; fi
  dismissed_and_exited
}

# refused_before_window ARGS... MESSAGE: the program ends with exit code 10 and "Error: MESSAGE"
# on standard error, and no window of the demo appears meanwhile (an error box, where SDL can
# show one, is dismissed with Return); nothing is built or written.
refused_before_window() {
  local message="${*: -1}"
  set -- "${@:1:$#-1}"
  launch "$data" -u SDL_VIDEODRIVER -- "$@"
  WINDOW_SEEN=""
  poll 30 refusal_awaited || fail "$*: never ended (still running after 30 s)"
  collect_exit
  [ -z "$WINDOW_SEEN" ] || fail "$*: the demo's window opened"
  [ "$DEMO_CODE" = 10 ] || fail "$*: exit code $DEMO_CODE, expected 10"
  grep -qF -- "Error: $message" "$WORK/demo.err" || fail "$*: no 'Error: $message' on standard error"
  ! grep -q "^shader" "$WORK/demo.err" || fail "$*: shaders were built before the refusal"
  [ ! -e "$data/x.mp4" ] || fail "$*: x.mp4 was written"
}
refused_before_window --captur x.mp4 "--captur: unknown option; did you mean --capture?"
refused_before_window --window "--window: unknown option; did you mean --windowed?"
refused_before_window --res 1280x720 "--res: '1280x720' is not a screen size"
grep -qF "use --res 1280 720" "$WORK/demo.err" || fail "--res 1280x720: no hint 'use --res 1280 720'"
refused_before_window --res=1280x720 "--res=1280x720: the width and height are two arguments; use --res 1280 720"

# --start=296: the last 8 beats (3.2 s), then the program ends by itself with 0, at the first
# frame whose beat is at or past 304 (its frame log: every beat before the last is short of
# 304), however slowly the machine draws.
DEMO_ENV="DEMO_FRAME_LOG=$WORK/frames.log" start_demo "$data" --res 320 180 --windowed --start=296
find_window "Demo" 60 >/dev/null || fail "--start=296: no window named Demo appeared"
wait_demo 60
[ "$DEMO_CODE" = 0 ] || fail "--start=296: exit code $DEMO_CODE, expected 0"
awk '(NR == 1 && $3 < 296) || (NR > 1 && before >= 304) { bad = 1 } { before = $3 }
     END { exit bad || NR == 0 || before < 304 }' "$WORK/frames.log" ||
  fail "--start=296: did not end at the first frame past beat 304 (frames: $(awk '{ print $3 }' "$WORK/frames.log" | tr '\n' ' '))"

# -h and --version print and end at once, whatever else the command line holds.
"$DEMO" --captur x.mp4 -h >"$WORK/help.out" 2>"$WORK/help.err" || fail "-h: exit code $?"
grep -q "^usage: demo" "$WORK/help.out" || fail "-h: no usage line"
grep -q "^  --capture FILE" "$WORK/help.out" || fail "-h: --capture not listed"
version=$(sed -n 's/^version: \([0-9.]*\)$/\1/p' "$SOURCE_DIR/packaging/release.txt")
[ -n "$version" ] || fail "no version in packaging/release.txt"
"$DEMO" --version >"$WORK/version.out" || fail "--version: exit code $?"
grep -qx "Cylindrica $version ([A-Za-z]*)" "$WORK/version.out" ||
  fail "--version printed '$(cat "$WORK/version.out")', expected 'Cylindrica $version (BUILD TYPE)'"
echo "PASS: no display -> exit 1 without forcing a driver; near misses and --res WxH refused before any window; --start=296 ends by itself; -h, --version $version"
