#!/usr/bin/env bash
# Without mzk.mp3 the program says "Failed to load music" (box and standard error) and ends
# with exit code 2 once the box is dismissed.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display
data=$(make_data_dir)
rm -f "$data/mzk.mp3"
start_demo "$data" --res 320 240
for _ in $(seq 200); do
  grep -q "Failed to load music" "$WORK/demo.err" && break
  kill -0 "$DEMO_PID" 2>/dev/null || break
  sleep 0.1
done
grep -q "Error: Failed to load music" "$WORK/demo.err" || fail "no 'Failed to load music' on standard error"
grep -q "mzk.mp3" "$WORK/demo.err" || fail "standard error does not name mzk.mp3"
# Dismiss the box (OK is its Return-key default) as a viewer would.
if box=$(find_window 'Error"' 10); then press "$box" Return; fi
wait_demo 20
[ "$DEMO_CODE" = "2" ] || fail "exit code without music: $DEMO_CODE (expected 2)"
echo "PASS: missing music reported, exit code 2"
