# Shared by the end-to-end scripts: each runs the real program under its own Xvfb server.
# Usage from a script: source "$(dirname "$0")/lib/common.bash" "$@"   (args: demo binary, source dir)
set -euo pipefail
DEMO="$(realpath "$1")"
SOURCE_DIR="$2"
WORK="$(mktemp -d)"
XVFB_PID=""
DEMO_PID=""

cleanup() {
  [ -n "$DEMO_PID" ] && kill "$DEMO_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$WORK"/*.err; do [ -f "$f" ] && { echo "--- $f" >&2; tail -20 "$f" >&2; }; done
  exit 1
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
    for _ in $(seq 100); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    exec {DISPLAY_CLAIM}>&-
  done
  fail "could not start Xvfb: $(tail -2 "$WORK/xvfb.log" 2>/dev/null)"
}

# A directory holding the demo's data files, which a test may then change.
make_data_dir() {
  local dir="$WORK/data"
  mkdir -p "$dir"
  cp -r "$SOURCE_DIR"/data/. "$dir"/
  echo "$dir"
}

# start_demo DIR ARGS...: runs the demo in DIR in the background; output in $WORK/demo.out/.err.
start_demo() {
  local dir="$1"; shift
  (cd "$dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$DEMO" "$@") \
    >"$WORK/demo.out" 2>"$WORK/demo.err" &
  DEMO_PID=$!
}

# wait_demo SECONDS: waits for the demo to end; sets DEMO_CODE to its exit code (or "timeout").
wait_demo() {
  local limit="$1"
  DEMO_CODE=timeout
  for _ in $(seq $((limit * 10))); do
    if ! kill -0 "$DEMO_PID" 2>/dev/null; then
      DEMO_CODE=0
      wait "$DEMO_PID" || DEMO_CODE=$?
      DEMO_PID=""
      return 0
    fi
    sleep 0.1
  done
}

# find_window PREFIX SECONDS: prints the id of the first mapped top-level window whose name
# starts with PREFIX (from the X server's window tree; no window manager runs here).
find_window() {
  local prefix="$1" limit="$2"
  for _ in $(seq $((limit * 10))); do
    local id
    id=$(xwininfo -root -children 2>/dev/null | awk -v p="\"$prefix" 'index($0, p) { print $1; exit }')
    if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable"; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# press WINDOW KEY: gives the window the keyboard focus and presses the key.
press() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" || true
  xdotool key --clearmodifiers "$2"
}
