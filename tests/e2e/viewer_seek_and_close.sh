#!/usr/bin/env bash
# As a viewer: the demo at --res 320 180 shows a real picture of the intro; seeking forward
# with Up (2.5 s) and Left (0.25 s) carries it into the spiral chains, whose golden frame the
# screen then matches better than the intro's; Alt+F4 closes the window and ends the program
# with exit code 0.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/pictures.bash"
start_display
data=$(make_data_dir)
cells "$GOLDEN/beat_016.png" "$WORK/intro_cells.png"
cells "$GOLDEN/beat_048.png" "$WORK/chains_cells.png"
start_demo "$data" --res 320 180
# The frame-rate title shows once frames have been drawn for a second: the intro is playing.
# The program is paused while the script looks and presses keys (they wait in its queue), so
# that its music does not run on meanwhile, however slow the script.
window=$(drawing_window) || fail "no window titled 'Demo FPS: n' appeared"
pause_demo
shot "$window" "$WORK/intro.png"
colours=$(identify -format '%k' "$WORK/intro.png")
spread=$(identify -format '%[fx:int(standard_deviation*1000)]' "$WORK/intro.png")
[ "$colours" -ge 200 ] || fail "screenshot has only $colours colours"
[ "$spread" -ge 20 ] || fail "screenshot is nearly flat (standard deviation $spread/1000)"
cells "$WORK/intro.png" "$WORK/shot_cells.png"
to_intro=$(difference "$WORK/shot_cells.png" "$WORK/intro_cells.png")
to_chains=$(difference "$WORK/shot_cells.png" "$WORK/chains_cells.png")
[ "$to_intro" -lt "$to_chains" ] ||
  fail "at start the screen is not nearer the intro ($to_intro) than the spiral chains ($to_chains)"

# 6 x 6.25 + 4 x 0.625 = 40 beats on from the first seconds of the intro. Screenshots are taken
# until one is nearer the spiral chains than the intro (the first may still show the intro: the
# seek shows from the next frame drawn), each compared with the program paused. Unseeked, the
# picture is at most as far on as the music the sound device has taken since the music began,
# plus a beat for the device's buffers: a match counts only while that is short of beat 32,
# where the chains begin on their own.
press "$window" Up Up Up Up Up Up Left Left Left Left
shots=0
chains_shown() {
  resume_demo
  shot "$window" "$WORK/later.png"
  pause_demo
  played=$(music_bytes)  # after the shot: no less than when its frame was drawn
  shots=$((shots + 1))
  cells "$WORK/later.png" "$WORK/shot_cells.png"
  to_intro=$(difference "$WORK/shot_cells.png" "$WORK/intro_cells.png")
  to_chains=$(difference "$WORK/shot_cells.png" "$WORK/chains_cells.png")
  [ "$to_chains" -lt "$to_intro" ] || [ "$played" -ge $((31 * BEAT_BYTES)) ]
}
poll 300 chains_shown ||
  fail "after seeking, none of $shots screenshots was nearer the spiral chains than the intro, and the music never reached beat 31"
[ "$played" -lt $((31 * BEAT_BYTES)) ] ||
  fail "after seeking, none of $shots screenshots was nearer the spiral chains than the intro before the music itself reached beat 31"
matched="$to_chains < $to_intro after $((played * 10 / BEAT_BYTES))/10 beats of music"

resume_demo
press "$window" alt+F4
expect_exit 0 Alt+F4
echo "PASS: picture of $colours colours, seek into the spiral chains ($matched), Alt+F4 exits 0"
