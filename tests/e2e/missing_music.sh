#!/usr/bin/env bash
# Without mzk.mp3 the program says "Failed to load music" (box and standard error) and ends
# with exit code 2 once the box is dismissed.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display
data=$(make_data_dir)
rm -f "$data/mzk.mp3"
start_demo "$data" --res 320 240
poll 60 or_exited output_has "Failed to load music" || fail "neither 'Failed to load music' nor an exit after 60 s"
grep -q "Error: Failed to load music" "$WORK/demo.err" || fail "no 'Failed to load music' on standard error"
grep -q "mzk.mp3" "$WORK/demo.err" || fail "standard error does not name mzk.mp3"
# The box is dismissed (OK is its Return-key default) as a viewer would, if the system shows it.
wait_dismissing 60
[ "$DEMO_CODE" != timeout ] || fail "the program did not end (still running after 60 s)"
[ "$DEMO_CODE" = "2" ] || fail "exit code without music: $DEMO_CODE (expected 2)"
echo "PASS: missing music reported, exit code 2"
