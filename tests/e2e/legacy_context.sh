#!/usr/bin/env bash
# A driver without OpenGL 3.3 (Mesa told to offer 2.1 only): the program says so, keeps the
# legacy context and still runs until Escape.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display
data=$(make_data_dir)
export MESA_GL_VERSION_OVERRIDE=2.1
start_demo "$data" --res 320 240
# The fallback line is written and flushed before the window is shown.
find_window Demo 60 >/dev/null || fail "no window named Demo appeared"
grep -q "No OpenGL 3.3 Support, fallback Version 2.1" "$WORK/demo.out" || fail "no fallback line on standard output"
window=$(drawing_window) || fail "the window never showed the frame count: no frames drawn on the legacy context"
press "$window" Escape
expect_exit 0 Escape
echo "PASS: fallback line, legacy context runs, Escape exits 0"
