#!/usr/bin/env bash
# A capture drawn by several processes at once: with 1, 2 and 3 renderers the raw frames of an
# odd count and the H.264 file are the same byte for byte. A renderer killed mid-way ends the
# capture with exit code 5, a message naming that renderer and its frames, and no file left;
# Ctrl+C, and Escape in the capture's window on a display, stop the capture in order and leave
# no renderer running.
source "$(dirname "$0")/lib/common.bash" "$@"
data=$(make_data_dir)
# in_data ARGS...: the program in the data folder, without a display.
in_data() { (cd "$data" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$DEMO" "$@"); }
# capture ARGS...: the same in the background; DEMO_PID is the program's own.
capture() {
  fresh_output
  (cd "$data" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$DEMO" "$@") \
    >"$WORK/demo.out" 2>"$WORK/demo.err" &
  DEMO_PID=$!
}
# The other renderer of the running capture, once it has started.
other_renderer() { pgrep -P "$DEMO_PID" -f -- "--share 1/2"; }

# stopped_in_order HOW FILE: after HOW (Ctrl+C, Escape) the capture ends with exit code 130, its
# other renderer ($other) with it, and FILE holds the frames its report names (STOPPED_FRAMES).
stopped_in_order() {
  local how="$1" file="$2" held
  wait_demo 60
  [ "$DEMO_CODE" = "130" ] || fail "exit code after $how: $DEMO_CODE (expected 130)"
  ! kill -0 "$other" 2>/dev/null || fail "the other renderer still runs after $how ended the capture"
  STOPPED_FRAMES=$(sed -n 's/.*stopped early.*: \([0-9]*\) frames.*/\1/p' "$WORK/demo.err")
  held=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 "$file") ||
    fail "the capture stopped by $how is not a readable video"
  [ -n "$STOPPED_FRAMES" ] && [ "$held" = "$STOPPED_FRAMES" ] ||
    fail "the capture stopped by $how holds $held frames, its report says '$STOPPED_FRAMES'"
}

# Beats 94 to 100.75 at 10 fps: frames 376 to 402, 27 frames of 160x90 x 4 bytes.
frame_bytes=$((160 * 90 * 4))
for r in 1 2 3; do
  in_data --capture - --res 160 90 --fps 10 --start 94 --end 100.75 --renderers "$r" \
    >"$WORK/frames_$r.raw" 2>"$WORK/frames_$r.err" || fail "raw capture with $r renderers: exit code $?: $(tail -c 300 "$WORK/frames_$r.err")"
  size=$(stat -c %s "$WORK/frames_$r.raw")
  [ "$size" = $((27 * frame_bytes)) ] || fail "$r renderers wrote $size bytes, expected 27 frames ($((27 * frame_bytes)))"
done
cmp -s "$WORK/frames_1.raw" "$WORK/frames_2.raw" || fail "the frames of 2 renderers differ from those of 1: $(cmp "$WORK/frames_1.raw" "$WORK/frames_2.raw")"
cmp -s "$WORK/frames_1.raw" "$WORK/frames_3.raw" || fail "the frames of 3 renderers differ from those of 1: $(cmp "$WORK/frames_1.raw" "$WORK/frames_3.raw")"
! grep -q "warning\|rror" "$WORK/frames_2.err" || fail "messages from a capture with 2 renderers: $(cat "$WORK/frames_2.err")"

for r in 1 2; do
  in_data --capture "$WORK/video_$r.mp4" --res 160 90 --fps 10 --start 290 --renderers "$r" \
    >/dev/null 2>"$WORK/video_$r.err" || fail "video with $r renderers: exit code $?: $(tail -c 300 "$WORK/video_$r.err")"
done
cmp -s "$WORK/video_1.mp4" "$WORK/video_2.mp4" || fail "the video of 2 renderers differs from that of 1"

# The other renderer killed once the capture of the whole demo is under way.
capture --capture "$WORK/killed.mp4" --res 160 90 --fps 10 --renderers 2
poll 120 or_exited output_has "frame [1-9][0-9]+/" || fail "the capture never reported 10 frames (after 120 s)"
other=$(other_renderer) || fail "no other renderer runs beside the capture: $(tail -c 300 "$WORK/demo.err")"
kill -KILL "$other"
wait_demo 60
[ "$DEMO_CODE" = "5" ] || fail "exit code after the other renderer was killed: $DEMO_CODE (expected 5)"
grep -q "capture: renderer 2 of 2 (frames 1, 3, ...) ended before frame [0-9]* (exit code 137)" "$WORK/demo.err" ||
  fail "no message naming the renderer that ended: $(tail -c 400 "$WORK/demo.err")"
[ ! -e "$WORK/killed.mp4" ] || fail "the failed capture left its file"

# Ctrl+C: the capture stops in order and its other renderer ends with it.
capture --capture "$WORK/stopped.mp4" --res 160 90 --fps 10 --renderers 2
poll 120 or_exited output_has "frame [1-9][0-9]+/" || fail "the capture never reported 10 frames (after 120 s)"
other=$(other_renderer) || fail "no other renderer runs beside the capture"
kill -INT "$DEMO_PID"
stopped_in_order Ctrl+C "$WORK/stopped.mp4"
frames=$STOPPED_FRAMES

# On a display: the capture's window is the only one shown (the copy draws in a window that
# never is), and Escape in it stops the capture in order, the copy with it.
start_display
fresh_output
(cd "$data" && exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$DEMO" \
  --capture "$WORK/escaped.mp4" --res 320 180 --fps 10) >"$WORK/demo.out" 2>"$WORK/demo.err" &
DEMO_PID=$!
window=$(drawing_window 120) || fail "the capture's window never drew: $(tail -c 300 "$WORK/demo.err")"
other=$(other_renderer) ||
  fail "no other renderer runs beside the capture on a display: $(ps -o pid,ppid,stat,args --ppid "$DEMO_PID" 2>&1); $(tail -c 300 "$WORK/demo.err")"
shown=0
for id in $(xwininfo -root -children | awk '/"Demo/ { print $1 }'); do
  ! xwininfo -id "$id" | grep -q IsViewable || shown=$((shown + 1))
done
[ "$shown" = 1 ] || fail "$shown windows of the program are shown, expected the capture's one"
press "$window" Escape
stopped_in_order Escape "$WORK/escaped.mp4"
escaped=$STOPPED_FRAMES

echo "PASS: 27 raw frames and a video the same with 1, 2 and 3 renderers; a killed renderer named (exit 5, no file); Ctrl+C left $frames frames and Escape $escaped, and no renderer"
