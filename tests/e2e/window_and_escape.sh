#!/usr/bin/env bash
# The real program in a real window: its size follows --res, Escape ends it with exit code 0.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display
data=$(make_data_dir)
start_demo "$data" --res 320 240
window=$(find_window Demo 60) || fail "no window named Demo appeared"
geometry=$(size_of "$window")
[ "$geometry" = "320x240" ] || fail "window is $geometry, expected 320x240"
drawing_window >/dev/null || fail "the window never showed the frame count: no frames drawn"
press "$window" Escape
expect_exit 0 Escape
echo "PASS: window 320x240, Escape exits 0"
