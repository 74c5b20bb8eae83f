#!/usr/bin/env bash
# Capture to video with no display and no sound device: the last 24 beats at 160x90 and
# 10 fps make 96 frames (9.6 s) of H.264 with AAC sound; the frame at beat 282 matches that
# beat's golden frame and not the others. Ctrl+C stops a capture with exit code 130 and leaves
# a playable file; without ffmpeg on PATH the capture is refused with exit code 5, and an odd
# size with exit code 10.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/pictures.bash"
data=$(make_data_dir)
# capture ARGS...: runs a capture in the data folder in the background, without a display.
capture() {
  fresh_output
  (cd "$data" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$DEMO" "$@") \
    >"$WORK/demo.out" 2>"$WORK/demo.err" &
  DEMO_PID=$!
}

# The file name is handed to ffmpeg as it stands: no shell sees it.
out="$WORK/out \$(touch pwned); x.mp4"
capture --capture "$out" --res 160 90 --fps 10 --start 280
wait_demo 240
[ "$DEMO_CODE" != timeout ] || fail "the capture of 96 frames did not end (still running after 240 s)"
[ "$DEMO_CODE" = "0" ] || fail "capture exit code: $DEMO_CODE"
[ ! -e "$data/pwned" ] || fail "the file name was run by a shell"
cp "$out" "$WORK/out.mp4" || fail "no file named '$out'"
video=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=codec_name,width,height,pix_fmt,nb_read_frames \
  -of default=noprint_wrappers=1 "$WORK/out.mp4")
audio=$(ffprobe -v error -select_streams a -show_entries stream=codec_name -of default=noprint_wrappers=1 "$WORK/out.mp4")
duration=$(ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 "$WORK/out.mp4")
for expected in codec_name=h264 width=160 height=90 pix_fmt=yuv420p nb_read_frames=96; do
  grep -qx "$expected" <<<"$video" || fail "video stream lacks $expected: $(tr '\n' ' ' <<<"$video")"
done
[ "$audio" = "codec_name=aac" ] || fail "audio stream: '$audio', expected one AAC stream"
awk -v d="$duration" 'BEGIN { exit !(d >= 9.4 && d <= 9.8) }' || fail "duration $duration s, expected 9.6 +- 0.2"

# Beat 282 is 0.8 s after beat 280: frame 8, the "Creators" caption.
ffmpeg -v error -ss 0.8 -i "$WORK/out.mp4" -frames:v 1 "$WORK/beat_282.png" || fail "cannot extract the frame at 0.8 s"
# Compared by correlation, which a small change of brightness in the look leaves alone.
right=$(correlation "$WORK/beat_282.png" "$GOLDEN/beat_282.png" 160x90)
[ "$right" -ge 600 ] || fail "frame at beat 282 correlates with its golden frame by only $right/1000"
for other in 258 278 286 294; do
  wrong=$(correlation "$WORK/beat_282.png" "$GOLDEN/beat_$other.png" 160x90)
  [ "$wrong" -le $((right - 300)) ] || fail "frame at beat 282 is as near beat $other ($wrong) as its own ($right)"
done

# Ctrl+C once the capture of the whole demo is under way: its progress line has counted 10
# frames or more. DISPLAY names a display that does not exist: the capture renders offscreen
# all the same.
fresh_output
(cd "$data" && exec env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:12345 "$DEMO" --capture "$WORK/stopped.mp4" --res 160 90 --fps 10) \
  >"$WORK/demo.out" 2>"$WORK/demo.err" &
DEMO_PID=$!
poll 120 or_exited output_has "frame [1-9][0-9]+/" || fail "the capture never reported 10 frames (after 120 s)"
! demo_exited || fail "the capture of the whole demo ended before Ctrl+C: $(tail -c 300 "$WORK/demo.err")"
kill -INT "$DEMO_PID"
wait_demo 60
[ "$DEMO_CODE" != timeout ] || fail "Ctrl+C did not stop the capture (still running after 60 s)"
[ "$DEMO_CODE" = "130" ] || fail "exit code after Ctrl+C: $DEMO_CODE (expected 130)"
frames=$(sed -n 's/.*stopped early.*: \([0-9]*\) frames.*/\1/p' "$WORK/demo.err")
[ -n "$frames" ] && [ "$frames" -ge 10 ] || fail "no 'stopped early' report with the frame count"
stopped=$(ffprobe -v error -count_frames -show_entries stream=codec_type,nb_read_frames -of csv=p=0 "$WORK/stopped.mp4") ||
  fail "the stopped capture is not a readable video"
grep -qx "video,$frames" <<<"$stopped" || fail "stopped capture holds '$(tr '\n' ' ' <<<"$stopped")', expected $frames frames"
grep -q "^audio," <<<"$stopped" || fail "stopped capture has no sound"

# No ffmpeg on PATH.
(cd "$data" && env -u DISPLAY PATH=/nonexistent "$DEMO" --capture "$WORK/none.mp4" --res 160 90) \
  >"$WORK/demo.out" 2>"$WORK/demo.err" && code=0 || code=$?
[ "$code" = "5" ] || fail "exit code without ffmpeg: $code (expected 5)"
grep -q "ffmpeg not found on PATH" "$WORK/demo.err" || fail "no 'ffmpeg not found on PATH' message"
# H.264 4:2:0 cannot take an odd size.
(cd "$data" && env -u DISPLAY "$DEMO" --capture "$WORK/odd.mp4" --res 161 90) \
  >"$WORK/demo.out" 2>"$WORK/demo.err" && code=0 || code=$?
[ "$code" = "10" ] || fail "exit code for an odd width: $code (expected 10)"
grep -q "161x90 cannot be captured" "$WORK/demo.err" || fail "no message naming the odd size"
echo "PASS: 96 frames + AAC, $duration s; beat 282 matches its golden frame (correlation $right/1000); Ctrl+C left $frames playable frames; missing ffmpeg refused"
