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
#              (expect_end CODE ends such a function: the program must end before its sound
#              device has taken the whole timeline, so by the key or close, not by the music)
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

# expect_end CODE: the program ends (error boxes dismissed) with CODE ("any": any code but a
# signal's), before the sound device has taken the whole timeline, so not by reaching its end.
expect_end() {
  wait_dismissing 60
  [ "$DEMO_CODE" != timeout ] || { row_fail "never ended (still running after 60 s)"; return; }
  [ "$1" = any ] || [ "$DEMO_CODE" = "$1" ] || row_fail "exit code $DEMO_CODE, expected $1"
  before_timeline_end || row_fail "ended only once the music had played the whole timeline"
}

# still_running FAULT: true while the program runs; once it has exited, takes its exit code and
# reports FAULT.
still_running() {
  demo_exited || return 0
  collect_exit
  row_fail "$1 (exit code $DEMO_CODE)"
  return 1
}

check_runs() {
  local window
  window=$(drawing_window) || { row_fail "never drew a frame (no 'Demo FPS:' title)"; return; }
  press "$window" Escape
  expect_end 0
}

# Runs one row once and prints its result; a failure is the program's or the script's, and
# is never run again to see whether it goes away.
row() {
  local name="$1" setup="$2" check="$3" pattern="$4"; shift 4
  local args=("$@")
  [ ${#args[@]} -gt 0 ] || args=(--res 320 180)
  ROW_FAULT=""
  DEMO_CODE=""
  local data
  data=$(fresh_data)
  if [ "$setup" != "-" ] && ! (cd "$data" && "$setup") >"$WORK/setup.log" 2>&1; then
    row_fail "setup $setup failed: $(tail -3 "$WORK/setup.log" | tr '\n' ' ')"
  else
    DEMO_ENV="${ROW_ENV:-}" start_demo "$data" "${args[@]}"
    # Checks report through row_fail; a failing command inside one must not end the script.
    case "$check" in
      exits:*) expect_end "${check#exits:}" || true ;;
      runs) check_runs || true ;;
      *) "$check" || true ;;
    esac
    stop_demo
    stop_watching_title
    if [[ "$DEMO_CODE" =~ ^[0-9]+$ ]] && [ "$DEMO_CODE" -gt 128 ]; then
      row_fail "died by signal $((DEMO_CODE - 128))"
    fi
    local rest="$pattern" one
    while [ -n "$rest" ]; do
      one="${rest%% && *}"
      [ "$one" = "$rest" ] && rest="" || rest="${rest#* && }"
      output_has "$one" || row_fail "no output matching /$one/"
    done
  fi
  ROW_NAMES+=("$name")
  if [ -z "$ROW_FAULT" ]; then
    ROW_RESULTS+=("ok (exit ${DEMO_CODE:-?})")
    echo "ok    $name (exit ${DEMO_CODE:-?})"
  else
    ROW_RESULTS+=("FAIL: $ROW_FAULT")
    echo "FAIL  $name: $ROW_FAULT"
    echo "      stdout: $(tail -c 300 "$WORK/demo.out" | tr '\n' ' ')"
    echo "      stderr: $(grep -Ev '^(shader |CRITICAL: )' "$WORK/demo.err" | tail -c 600 | tr '\n' ' ')"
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
