#!/usr/bin/env bash
# Through a real sound server, under load: the demo plays 30 s at 1920x1080 into a PulseAudio
# null sink while busy loops hold every core, and the sink's monitor is recorded. Aligned to the
# decoded music, the recording follows it sample for sample (within 2 steps: the gain path).
# The clock's offset from the beat the sink plays and the picture's (the beat drawn against the
# beat played when the frame is seen) are bounded; the discontinuities (dropouts, skipped or
# repeated blocks) and the offsets' spread are reported.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/sound_server.bash"
start_display 1920x1080x24
start_sound_server
data=$(make_data_dir)
start_recording
start_load
DEMO_ENV="SDL_AUDIODRIVER=pulseaudio DEMO_FRAME_LOG=$WORK/frames.log" start_demo "$data" --windowed --res 1920 1080 --start 200
# 30 s of music from beat 200 is 75 beats.
poll 240 or_exited beat_drawn_reaches 275 || fail "the demo did not reach beat 275 (last drawn: $(last_beat_drawn))"
demo_exited && fail "the demo ended before beat 275"
[ "$(sink_inputs)" = 1 ] || fail "$(sink_inputs) streams play into the server (expected the demo's one)"
window=$(window_named "Demo FPS:") || fail "no window titled 'Demo FPS: n'"
press "$window" Escape
wait_demo 60
stop_load
stop_recording
[ "$DEMO_CODE" = 0 ] || fail "exit code after Escape: $DEMO_CODE (expected 0)"
[ -z "$(error_lines)" ] || fail "error lines on standard error: $(error_lines)"
poll 10 test "$(sink_inputs)" = 0 || fail "a stream is left behind in the server after the demo ended"

"$SOUND_TOOLS/sound_check" "$data/mzk.mp3" "$WORK/monitor.raw" "$WORK/monitor.times" "$WORK/frames.log" \
  >"$WORK/check.txt" || fail "sound_check failed"
cat "$WORK/check.txt"
awk -v s="$(value aligned_seconds)" 'BEGIN { exit !(s >= 25) }' ||
  fail "only $(value aligned_seconds) s of the recording follow the music (expected about 30)"
[ "$(value residual_max)" -le 2 ] || fail "recorded samples differ from the music by up to $(value residual_max)"
# The clock follows what the server says it plays, and each frame is drawn at the beat it will
# be seen at (at 1920x1080 on llvmpipe a frame takes 100 to 250 ms): the clock's mean stays within
# 40 ms of the sound, which a clock without the server's figure (about -100 ms) does not, and the
# picture's within 60 ms, or, on a machine so busy that frames take much longer, within half of
# what frames drawn at the clock's beat would show (the same, were the lead lost).
within() { awk -v v="$1" -v b="$2" 'BEGIN { exit !(v >= -b && v <= b) }'; }
within "$(value clock_offset_ms)" 40 ||
  fail "the clock is $(value clock_offset_ms) ms off the sound (mean; expected within 40 ms)"
unled_half=$(awk -v u="$(value unled_offset_ms)" 'BEGIN { print (u < 0 ? -u : u) / 2 }')
within "$(value picture_offset_ms)" 60 || within "$(value picture_offset_ms)" "$unled_half" ||
  fail "the picture is $(value picture_offset_ms) ms off the sound (mean; expected within 60 ms or $unled_half ms," \
    "half of the $(value unled_offset_ms) ms of frames drawn at the clock's beat)"
# Reported, not judged: on a machine whose every core is taken, a stall of the whole machine
# longer than the server's buffer is a gap in the sound, and each gap moves the clock's error.
echo "PASS: 30 s at 1920x1080 under load through PulseAudio: residual max $(value residual_max);" \
  "$(value discontinuities) discontinuities, clock offset $(value clock_offset_ms) ms (mean, stdev)," \
  "picture offset $(value picture_offset_ms) ms (drawn at the clock's beat it would be $(value unled_offset_ms) ms)"
