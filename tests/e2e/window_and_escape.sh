#!/usr/bin/env bash
# The real program in a real window: its size follows --res, Escape ends it with exit code 0.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display
data=$(make_data_dir)
start_demo "$data" --res 320 240
window=$(find_window Demo 30) || fail "no window named Demo appeared"
geometry=$(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = "320x240" ] || fail "window is $geometry, expected 320x240"
sleep 1
press "$window" Escape
wait_demo 20
[ "$DEMO_CODE" = "0" ] || fail "exit code after Escape: $DEMO_CODE"
echo "PASS: window 320x240, Escape exits 0"
