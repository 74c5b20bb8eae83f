#!/usr/bin/env bash
# --windowed opens a resizable window at the --res size, and the picture plays in it; Escape
# ends the program with exit code 0. (Alt+Enter needs a window manager, which this X server
# lacks: the fullscreen request is a message to it.)
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/pictures.bash"
start_display
data=$(make_data_dir)
start_demo "$data" --res 320 180 --windowed
window=$(drawing_window) || fail "no window titled 'Demo FPS: n' appeared"

[ "$(size_of "$window")" = "320x180" ] || fail "window is $(size_of "$window"), expected 320x180"
# A window that cannot be resized carries the same minimum and maximum size in its hints;
# the fullscreen one without a display-mode switch sits in the top-left corner.
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
if echo "$hints" | grep -q "program specified maximum size"; then fail "the window is not resizable: $hints"; fi
corner=$(xwininfo -id "$window" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print x "," y}')
[ "$corner" != "0,0" ] || fail "the window covers the screen's top-left corner like the fullscreen one"

shot "$window" "$WORK/windowed.png"
colours=$(identify -format '%k' "$WORK/windowed.png")
[ "$colours" -ge 200 ] || fail "the window shows only $colours colours"

press "$window" Escape
expect_exit 0 Escape
echo "PASS: resizable 320x180 window with a picture of $colours colours, Escape exits 0"
