#!/usr/bin/env bash
# --loop 200 204: for ten seconds of music every beat drawn (the frame log) lies in [200, 204),
# and the beats wrap round at least twice. Space: while paused the beat drawn stands still, and
# after the second Space it goes on from there without a jump.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display
data=$(make_data_dir)
log="$WORK/frames.log"

# beats: the beats drawn, one a line, from the frame log's line $1 on.
beats() { tail -n "+${1:-1}" "$log" | awk 'NF == 4 { print $3 }'; }
frames() { wc -l <"$log" 2>/dev/null || echo 0; }
# frames_after COUNT N: the log has N more frames than COUNT.
frames_after() { or_exited [ "$(frames)" -ge $(($1 + $2)) ]; }
ten_seconds_played() { or_exited [ "$(music_bytes)" -ge $((10 * 176400)) ]; }

DEMO_ENV="DEMO_FRAME_LOG=$log" start_demo "$data" --windowed --res 320 180 --loop 200 204
poll 120 ten_seconds_played || fail "the music never played ten seconds"
demo_exited && fail "the program ended while looping"
range=$(beats | awk 'NR == 1 { lo = $1; hi = $1 } { if ($1 < lo) lo = $1; if ($1 > hi) hi = $1 }
                     NR > 1 && $1 < last { wraps++ } { last = $1 } END { printf "%s %s %d", lo, hi, wraps }')
read -r lo hi wraps <<<"$range"
awk -v lo="$lo" -v hi="$hi" 'BEGIN { exit !(lo >= 200 && hi < 204) }' ||
  fail "beats drawn from $lo to $hi, outside [200, 204)"
[ "$wraps" -ge 2 ] || fail "the beats wrapped $wraps times in ten seconds"
echo "loop: $(frames) frames from beat $lo to $hi, $wraps wraps"
stop_demo

DEMO_ENV="DEMO_FRAME_LOG=$log" start_demo "$data" --windowed --res 320 180 --start 100
window=$(drawing_window) || fail "no window titled 'Demo FPS: n' appeared"
press "$window" space
# Frames drawn after the press has surely been taken (the next frames), then a hundred more.
poll 60 frames_after "$(frames)" 20 || fail "no frames drawn after Space"
from=$(($(frames) + 1))
poll 60 frames_after "$from" 100 || fail "no frames drawn while paused"
still=$(beats "$from" | sort -u | wc -l)
held=$(beats "$from" | head -1)
[ "$still" = 1 ] || fail "while paused the frames show $still different beats"
press "$window" space
resumed=$(($(frames) + 1))
moved_on() { or_exited [ -n "$(beats "$resumed" | awk -v held="$held" '$1 != held { print; exit }')" ]; }
poll 60 moved_on || fail "the beat never moved on after the second Space"
first=$(beats "$resumed" | awk -v held="$held" '$1 != held { print; exit }')
awk -v a="$held" -v b="$first" 'BEGIN { exit !(b > a && b - a < 0.5) }' ||
  fail "after the pause at beat $held the next beat drawn is $first"
demo_exited && fail "the program ended"
press "$window" Escape
wait_demo 60
[ "$DEMO_CODE" = 0 ] || fail "exit code $DEMO_CODE after Escape"
echo "PASS: --loop 200 204 stays in [$lo, $hi] and wraps $wraps times; paused at beat $held, went on at $first"
