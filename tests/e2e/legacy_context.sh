#!/usr/bin/env bash
# A driver without OpenGL 3.3 (Mesa told to offer 2.1 only): the program says so, keeps the
# legacy context and still runs until Escape.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display
data=$(make_data_dir)
export MESA_GL_VERSION_OVERRIDE=2.1
start_demo "$data" --res 320 240
window=$(find_window Demo 30) || fail "no window named Demo appeared"
sleep 1
grep -q "No OpenGL 3.3 Support, fallback Version 2.1" "$WORK/demo.out" || fail "no fallback line on standard output"
press "$window" Escape
wait_demo 20
[ "$DEMO_CODE" = "0" ] || fail "exit code after Escape: $DEMO_CODE"
echo "PASS: fallback line, legacy context runs, Escape exits 0"
