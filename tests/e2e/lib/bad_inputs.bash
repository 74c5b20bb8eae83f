# Table rows for the bad-input scripts: each row prepares a fresh copy of the data folder, runs
# the real program on it under Xvfb and checks what it does, as a viewer would see it. A row
# never passes when the program dies by a signal. Source after common.bash; end with
# finish_rows.
#
#   row NAME SETUP CHECK PATTERN [ARGS...]
#     SETUP    a function run inside the fresh data folder before the start ("-" for none)
#     CHECK    exits:CODE  the program ends by itself with CODE (error boxes are dismissed with
#                          Return, as a viewer would)
#              runs        frames are drawn (the title shows "Demo FPS:"), then Escape ends the
#                          program with 0
#              or the name of a function that drives the run and calls row_fail on a fault
#     PATTERN  extended regular expressions, joined by " && ", that standard output or error must
#              each match ("" for none)
#     ARGS     the program's arguments (default --res 320 180)
#   ROW_ENV="NAME=value ..." before `row` adds to the program's environment.

ROW_NAMES=()
ROW_RESULTS=()
ROW_FAULT=""

row_fail() { [ -n "$ROW_FAULT" ] || ROW_FAULT="$*"; }

# A fresh copy of the data folder; prints its path.
fresh_data() {
  rm -rf "$WORK/data"
  make_data_dir
}

launch() {
  local dir="$1"; shift
  # shellcheck disable=SC2086  # ROW_ENV is a list of NAME=value words
  (cd "$dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ${ROW_ENV:-} "$DEMO" "$@") \
    >"$WORK/demo.out" 2>"$WORK/demo.err" &
  DEMO_PID=$!
}

# The id of a visible error box ("Error" or "ERROR"), or nothing.
error_box() {
  xwininfo -root -children 2>/dev/null |
    awk 'index($0, "\"Error\"") || index($0, "\"ERROR\"") { print $1 }' |
    while read -r id; do
      xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && { echo "$id"; break; }
    done
}

# Waits up to SECONDS for the program to end, pressing Return on every error box it shows.
# Sets DEMO_CODE (or "timeout").
wait_dismissing() {
  local limit="$1" box
  DEMO_CODE=timeout
  for _ in $(seq $((limit * 5))); do
    if ! kill -0 "$DEMO_PID" 2>/dev/null; then
      DEMO_CODE=0
      wait "$DEMO_PID" || DEMO_CODE=$?
      DEMO_PID=""
      return 0
    fi
    box=$(error_box)
    [ -n "$box" ] && press "$box" Return
    sleep 0.2
  done
}

# Waits until the program draws frames: its title shows the frame count. Prints the window id.
drawing_window() { find_window "Demo FPS:" "${1:-30}"; }

check_exits() {
  local code="$1"
  wait_dismissing 60
  [ "$DEMO_CODE" = "$code" ] || row_fail "exit code $DEMO_CODE, expected $code"
}

check_runs() {
  local window
  window=$(drawing_window 30) || { row_fail "no frames drawn (no 'Demo FPS:' title)"; return; }
  press "$window" Escape
  wait_dismissing 20
  [ "$DEMO_CODE" = "0" ] || row_fail "exit code after Escape: $DEMO_CODE, expected 0"
}

stop_demo() {
  if [ -n "$DEMO_PID" ]; then
    kill "$DEMO_PID" 2>/dev/null || true
    wait "$DEMO_PID" 2>/dev/null || true
    DEMO_PID=""
  fi
}

# One attempt at a row; sets ROW_FAULT.
attempt_row() {
  local setup="$1" check="$2" pattern="$3"; shift 3
  ROW_FAULT=""
  DEMO_CODE=""
  local data
  data=$(fresh_data)
  if [ "$setup" != "-" ] && ! (cd "$data" && "$setup") >"$WORK/setup.log" 2>&1; then
    row_fail "setup $setup failed: $(tail -3 "$WORK/setup.log" | tr '\n' ' ')"
    return
  fi
  launch "$data" "$@"
  # Checks report through row_fail; a failing command inside one must not end the script.
  case "$check" in
    exits:*) check_exits "${check#exits:}" || true ;;
    runs) check_runs || true ;;
    *) "$check" || true ;;
  esac
  stop_demo
  if [[ "$DEMO_CODE" =~ ^[0-9]+$ ]] && [ "$DEMO_CODE" -gt 128 ]; then
    row_fail "died by signal $((DEMO_CODE - 128))"
  fi
  local rest="$pattern" one
  while [ -n "$rest" ]; do
    one="${rest%% && *}"
    [ "$one" = "$rest" ] && rest="" || rest="${rest#* && }"
    grep -Eq -- "$one" "$WORK/demo.out" "$WORK/demo.err" || row_fail "no output matching /$one/"
  done
}

row() {
  local name="$1" setup="$2" check="$3" pattern="$4"; shift 4
  local args=("$@")
  [ ${#args[@]} -gt 0 ] || args=(--res 320 180)
  attempt_row "$setup" "$check" "$pattern" "${args[@]}"
  # A row that fails gets a second attempt, so that a hiccup of the test machine (a display
  # connection refused, a frame too slow under load) is told apart from a fault of the program,
  # which fails both; the first failure is printed either way.
  local env="${ROW_ENV:-}"
  if [ -n "$ROW_FAULT" ] && [ "$env" = "${env#*DISPLAY=}" ]; then
    echo "retry $name after: $ROW_FAULT; stderr: $(grep -v '^shader ' "$WORK/demo.err" | tail -c 300 | tr '\n' ' ')"
    attempt_row "$setup" "$check" "$pattern" "${args[@]}"
  fi
  ROW_NAMES+=("$name")
  if [ -z "$ROW_FAULT" ]; then
    ROW_RESULTS+=("ok (exit ${DEMO_CODE:-?})")
    echo "ok    $name (exit ${DEMO_CODE:-?})"
  else
    ROW_RESULTS+=("FAIL: $ROW_FAULT")
    echo "FAIL  $name: $ROW_FAULT"
    echo "      stdout: $(tail -c 300 "$WORK/demo.out" | tr '\n' ' ')"
    echo "      stderr: $(grep -v '^shader ' "$WORK/demo.err" | tail -c 600 | tr '\n' ' ')"
  fi
}

finish_rows() {
  local failed=0 n
  for n in "${!ROW_NAMES[@]}"; do
    [[ "${ROW_RESULTS[$n]}" == ok* ]] || failed=$((failed + 1))
  done
  echo "${#ROW_NAMES[@]} rows, $failed failed"
  [ "$failed" -eq 0 ] || exit 1
}

# --- fixtures ----------------------------------------------------------------------------------

# tone FILE SECONDS RATE CHANNELS: a sine tone as MP3.
tone() {
  ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=330:duration=$2:sample_rate=$3" \
    -ac "$4" -ar "$3" -b:a 64k "$1"
}

# png FILE WIDTH HEIGHT: a fully transparent RGBA picture.
png() {
  ffmpeg -loglevel error -y -f lavfi -i "color=c=black@0.0:s=$2x$3,format=rgba" -frames:v 1 \
    -pix_fmt rgba "$1"
}

# The file's first BYTES bytes only.
cut_file() { head -c "$2" "$1" >"$1.cut" && mv "$1.cut" "$1"; }
