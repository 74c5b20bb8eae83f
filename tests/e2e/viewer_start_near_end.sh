#!/usr/bin/env bash
# --start 300 plays the last 4 beats (1.6 s) of the demo, which then ends by itself with exit
# code 0; --start at or past the end is refused with exit code 10.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display
data=$(make_data_dir)
DEMO_ENV="DEMO_FRAME_LOG=$WORK/frames.log" start_demo "$data" --res 320 180 --start 300
wait_demo 120
[ "$DEMO_CODE" != timeout ] || fail "did not end by itself after playing from beat 300 (still running after 120 s)"
[ "$DEMO_CODE" = "0" ] || fail "exit code after playing from beat 300: $DEMO_CODE"
# The sound device took the music from its first sound to the program's exit: at least the 4
# beats to the end of the timeline less the lead of the last frame (a frame is drawn at the beat
# that will be playing when it is seen, the frame log's last column), and far fewer than the 304
# that a start from the beginning would take (32 beats leave 28 for the last frame and the exit).
played=$(music_bytes)
lead=$(tail -n 1 "$WORK/frames.log" | awk '{ print $4 }')
[ -n "$lead" ] || fail "the frame log holds no frame"
[ $((played + lead)) -ge $((4 * BEAT_BYTES)) ] ||
  fail "ended after only $played bytes of music (the last frame $lead ahead), before the 4 beats from 300 to the end had played"
[ "$played" -lt $((32 * BEAT_BYTES)) ] ||
  fail "played $((played / BEAT_BYTES)) beats of music before it ended: it did not start at beat 300"

start_demo "$data" --res 320 180 --start 304
# The refusal's box waits for OK (Return), as for every refusal of the command line.
wait_dismissing 60
[ "$DEMO_CODE" != timeout ] || fail "--start 304 was not refused (still running after 60 s)"
[ "$DEMO_CODE" = "10" ] || fail "exit code of --start 304: $DEMO_CODE (expected 10)"
grep -q -- "--start: '304' is at or past the end of the demo" "$WORK/demo.err" ||
  fail "standard error does not name --start 304"
echo "PASS: --start 300 ends by itself with exit 0 after $((played * 10 / BEAT_BYTES))/10 beats of music; --start 304 refused with exit 10"
