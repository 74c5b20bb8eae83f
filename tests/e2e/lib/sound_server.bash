# A PulseAudio server of the script's own, with one null sink "demo" at 44100 Hz (no sound card
# needed), and the tools that record its monitor and compare the recording with the music.
# Source after common.bash. SOUND_TOOLS (set by the test's environment) is the folder holding
# monitor_record and sound_check.
PULSE_PID=""
LOAD_PIDS=()

# The server and the load go before the program's X server; common.bash's cleanup does the rest.
# SOUND_KEEP=FOLDER keeps the recording, its times and the frame log there for a closer look.
sound_cleanup() {
  if [ -n "${SOUND_KEEP:-}" ]; then
    mkdir -p "$SOUND_KEEP" && cp "$WORK"/monitor.* "$WORK"/frames.log "$SOUND_KEEP"/ 2>/dev/null || true
  fi
  stop_demo
  stop_load
  stop_sound_server
  cleanup
}
trap sound_cleanup EXIT

require_sound_tools() {
  command -v pulseaudio >/dev/null || fail "pulseaudio is not installed (Debian: pulseaudio)"
  command -v pactl >/dev/null || fail "pactl is not installed (Debian: pulseaudio-utils)"
  [ -x "${SOUND_TOOLS:-}/monitor_record" ] && [ -x "$SOUND_TOOLS/sound_check" ] ||
    fail "monitor_record and sound_check are not built (SOUND_TOOLS='${SOUND_TOOLS:-}'; Debian: libpulse-dev)"
}

server_answers() { pactl info >/dev/null 2>&1; }
server_answers_or_died() { server_answers || ! kill -0 "$PULSE_PID" 2>/dev/null; }

# Starts the server with its runtime folder, cookie and socket under $WORK; every client of this
# script (the program, pactl, the recorder) finds it through XDG_RUNTIME_DIR.
start_sound_server() {
  require_sound_tools
  export XDG_RUNTIME_DIR="$WORK/pulse-runtime" HOME="$WORK"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    -L module-native-protocol-unix -L "module-null-sink sink_name=demo rate=44100" \
    >"$WORK/pulse.log" 2>&1 &
  PULSE_PID=$!
  poll 60 server_answers_or_died || true
  server_answers || fail "the PulseAudio server did not start: $(grep -v '^W:' "$WORK/pulse.log" | tail -3)"
  pactl list short sinks | grep -q '^[0-9]*[[:space:]]demo[[:space:]]' || fail "the server has no sink 'demo'"
}

stop_sound_server() {
  [ -n "$PULSE_PID" ] || return 0
  kill -TERM "$PULSE_PID" 2>/dev/null || true
  wait "$PULSE_PID" 2>/dev/null || true
  PULSE_PID=""
}

# Streams playing into the server right now.
sink_inputs() { pactl list short sink-inputs 2>/dev/null | wc -l; }

# Busy loops on every core, at the program's own priority: a viewer's machine doing other work.
start_load() {
  local n
  for n in $(seq "$(nproc)"); do
    (while :; do :; done) &
    LOAD_PIDS+=("$!")
  done
}
stop_load() {
  [ ${#LOAD_PIDS[@]} -gt 0 ] || return 0
  kill "${LOAD_PIDS[@]}" 2>/dev/null || true
  wait "${LOAD_PIDS[@]}" 2>/dev/null || true
  LOAD_PIDS=()
}

# start_recording: records the sink's monitor into $WORK/monitor.raw, with its times in
# $WORK/monitor.times, until stop_recording.
RECORDER_PID=""
recorder_ready() { grep -q recording "$WORK/recorder.out" 2>/dev/null || ! kill -0 "$RECORDER_PID" 2>/dev/null; }
start_recording() {
  : >"$WORK/recorder.out"
  "$SOUND_TOOLS/monitor_record" demo.monitor "$WORK/monitor.raw" "$WORK/monitor.times" \
    >"$WORK/recorder.out" 2>"$WORK/recorder.err" &
  RECORDER_PID=$!
  poll 30 recorder_ready || true
  grep -q recording "$WORK/recorder.out" || fail "the monitor could not be recorded: $(cat "$WORK/recorder.err")"
}
stop_recording() {
  kill -TERM "$RECORDER_PID" 2>/dev/null || true
  wait "$RECORDER_PID" || fail "the recorder failed: $(cat "$WORK/recorder.err")"
  RECORDER_PID=""
}

# The last beat the program's frame log (DEMO_FRAME_LOG=$WORK/frames.log) shows drawn, as an
# integer; 0 before the first frame.
last_beat_drawn() { tail -n 1 "$WORK/frames.log" 2>/dev/null | awk '{ printf "%d\n", $3 }'; }
beat_drawn_reaches() { [ "$(last_beat_drawn || echo 0)" -ge "$1" ] 2>/dev/null; }

# The program's standard error without its shader-validation log: what would be an error line.
error_lines() { grep -v '^shader ' "$WORK/demo.err" || true; }

# value NAME: the first number after NAME in sound_check's report.
value() { awk -v name="$1" '$1 == name { print $2; exit }' "$WORK/check.txt"; }
