#!/usr/bin/env bash
# --start 300 plays the last 4 beats (1.6 s) of the demo, which then ends by itself with exit
# code 0; --start at or past the end is refused with exit code 10.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display
data=$(make_data_dir)
start_demo "$data" --res 320 180 --start 300
find_window "Demo" 60 >/dev/null || fail "no window named Demo appeared"
shown_at=$SECONDS
wait_demo 30
[ "$DEMO_CODE" = "0" ] || fail "exit code after playing from beat 300: $DEMO_CODE"
[ $((SECONDS - shown_at)) -le 10 ] || fail "took $((SECONDS - shown_at)) s after the window appeared to end"

start_demo "$data" --res 320 180 --start 304
# The refusal's box waits for OK (Return), as for every refusal of the command line.
if box=$(find_window 'Error"' 20); then press "$box" Return; fi
wait_demo 20
[ "$DEMO_CODE" = "10" ] || fail "exit code of --start 304: $DEMO_CODE (expected 10)"
grep -q -- "--start: '304' is at or past the end of the demo" "$WORK/demo.err" ||
  fail "standard error does not name --start 304"
echo "PASS: --start 300 ends by itself with exit 0; --start 304 refused with exit 10"
