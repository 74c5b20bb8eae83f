#!/usr/bin/env bash
# --still 264 --watch --windowed (the third greeting under its look, post_end.frag), in a copy of
# the data folder: one frame is drawn, without a sound device, and the window stays; the look
# saved as a flat magenta is drawn again and shows, a resize draws it again, and while nothing
# changes the program draws nothing (a few frames in all, not a loop's hundreds). Space and the
# arrows do nothing; Escape ends it with 0. --still at the end of the demo, or with --loop, is refused with 10.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/pictures.bash"
start_display
data=$(make_data_dir)
look="$data/post_end.frag"

# frames: the frames drawn so far (lines of the frame log).
frames() { if [ -f "$WORK/frames.log" ]; then wc -l <"$WORK/frames.log"; else echo 0; fi; }
frames_over() { [ "$(frames)" -gt "$1" ]; }

DEMO_ENV="DEMO_FRAME_LOG=$WORK/frames.log" start_demo "$data" --still 264 --watch --windowed --res 320 180
poll 60 or_exited frames_over 0 || fail "no frame was drawn"
window=$(find_window "Demo" 60) || fail "no window titled 'Demo' appeared"
demo_exited && fail "the program ended after drawing its still"
[ "$(sound_bytes)" = 0 ] || fail "the still opened the sound device"
awk '$3 != 264 { exit 1 }' "$WORK/frames.log" || fail "a frame of another beat than 264: $(cat "$WORK/frames.log")"

before=$(frames)
printf '#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n' >"$look.new"
mv "$look.new" "$look"
poll 60 or_exited frames_over "$before" || fail "the saved look was not drawn"
poll 60 window_is "$window" 255 0 255 || fail "the flat magenta look never showed"
output_has "^watch: post_end.frag: 1 program rebuilt" || fail "no report of the rebuilt look"

before=$(frames)
xdotool windowsize "$window" 400 240
poll 60 or_exited frames_over "$before" || fail "the still was not drawn again after a resize to 400x240"
[ "$(frames)" -le 8 ] || fail "$(frames) frames drawn for one still, a look saved once and a resize"
demo_exited && fail "the program ended"

# The music's keys, without music, do nothing; Escape ends the still.
press "$window" space Left Down Escape
wait_demo 60
[ "$DEMO_CODE" = 0 ] || fail "exit code $DEMO_CODE after Escape"

# refused ARGS... MESSAGE: the command line is refused with exit code 10 and MESSAGE.
refused() {
  local message="${*: -1}" code=0
  (cd "$data" && DISPLAY= WAYLAND_DISPLAY= "$DEMO" "${@:1:$#-1}") >"$WORK/refused.out" 2>"$WORK/refused.err" || code=$?
  [ "$code" = 10 ] || fail "${*:1:$#-1}: exit code $code (expected 10)"
  grep -qF -- "$message" "$WORK/refused.err" || fail "${*:1:$#-1}: no '$message' in: $(cat "$WORK/refused.err")"
}
refused --still 304 "--still: '304' is at or past the end of the demo"
refused --still 20 --loop 8 16 "--loop: does not apply to --still; its value is the beat drawn"
echo "PASS: a still is drawn once, again after a saved look and a resize, and Escape ends it with 0"
