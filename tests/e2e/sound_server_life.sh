#!/usr/bin/env bash
# Through a real sound server: starting, seeking both ways and quitting write no error line and
# leave no stream in the server; the server ending mid-demo leaves the demo running on a silent
# clock with one line on standard error, and the demo still ends by itself at beat 304, exit 0.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/sound_server.bash"
start_display
start_sound_server
data=$(make_data_dir)

DEMO_ENV="SDL_AUDIODRIVER=pulseaudio DEMO_FRAME_LOG=$WORK/frames.log" start_demo "$data" --windowed --res 320 180
window=$(drawing_window) || fail "no window titled 'Demo FPS: n' appeared"
[ "$(sink_inputs)" = 1 ] || fail "$(sink_inputs) streams play into the server (expected the demo's one)"
press "$window" Up Up Right Down Left
poll 60 or_exited beat_drawn_reaches 14 || fail "the demo never drew beat 14 after seeking (last: $(last_beat_drawn))"
press "$window" Escape
wait_demo 60
[ "$DEMO_CODE" = 0 ] || fail "exit code after Escape: $DEMO_CODE (expected 0)"
[ -z "$(error_lines)" ] || fail "error lines after start, seeks and Escape: $(error_lines)"
poll 10 test "$(sink_inputs)" = 0 || fail "a stream is left behind in the server after the demo ended"

# From beat 296 the server is stopped once frames are drawn.
DEMO_ENV="SDL_AUDIODRIVER=pulseaudio DEMO_FRAME_LOG=$WORK/frames.log" start_demo "$data" --windowed --res 320 180 --start 296
poll 120 or_exited beat_drawn_reaches 296 || fail "no frame drawn from beat 296"
stop_sound_server
poll 60 or_exited output_has "audio: the output device is gone; playing on a silent clock" ||
  fail "no line on standard error after the server ended"
wait_demo 120
[ "$DEMO_CODE" = 0 ] || fail "exit code after the server ended: $DEMO_CODE (expected 0, ending by itself)"
[ "$(last_beat_drawn)" -ge 303 ] || fail "the demo ended at beat $(last_beat_drawn), not at the end"
lines=$(error_lines)
[ "$lines" = "audio: the output device is gone; playing on a silent clock" ] ||
  fail "standard error after the server ended: $lines"
echo "PASS: no error line and no stream left after start, seeks and Escape; server ended at beat 296: one line, the demo ended by itself at beat 304 with exit 0"
