#!/usr/bin/env bash
# The X server goes away under the running program: it ends at once with exit code 1 and one
# line saying the display was lost, instead of waiting forever on the dead connection while
# restoring the display mode.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display
data=$(make_data_dir)
start_demo "$data" --res 320 180 --windowed
drawing_window >/dev/null || fail "the window never showed the frame count: no frames drawn"
kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
wait_demo 60
[ "$DEMO_CODE" = 1 ] || fail "exit code $DEMO_CODE after the display was lost, expected 1"
output_has 'video: the connection to the display was lost' || fail "no line about the lost display"
echo "PASS: display lost -> one line, exit 1"
