#!/usr/bin/env bash
# As a viewer: the demo at --res 320 180 shows a real picture of the intro; seeking forward
# with Up (2.5 s) and Left (0.25 s) carries it into the spiral chains, whose golden frame the
# screen then matches better than the intro's; Alt+F4 closes the window and ends the program
# with exit code 0.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/pictures.bash"
start_display
data=$(make_data_dir)
start_demo "$data" --res 320 180
# The frame-rate title shows once frames have been drawn for a second: the intro is playing.
window=$(find_window "Demo FPS" 60) || fail "no window titled 'Demo FPS: n' appeared"
shot "$window" "$WORK/intro.png"
intro_at=$EPOCHREALTIME

colours=$(identify -format '%k' "$WORK/intro.png")
spread=$(identify -format '%[fx:int(standard_deviation*1000)]' "$WORK/intro.png")
[ "$colours" -ge 200 ] || fail "screenshot has only $colours colours"
[ "$spread" -ge 20 ] || fail "screenshot is nearly flat (standard deviation $spread/1000)"

# 6 x 6.25 + 4 x 0.625 = 40 beats on from the first seconds of the intro. The spiral turns
# quickly, so screenshots are taken for a few seconds around beat 48 of the golden frame, and
# compared afterwards (the first may still show the intro: the seek shows from the next frame
# drawn). Unseeked, the demo would stay in the intro (before beat 32) for about
# 10 seconds after the first screenshot: a match only counts within 9 seconds of it.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
xdotool key --clearmodifiers Up Up Up Up Up Up Left Left Left Left
shots=0
for n in $(seq 12); do
  shot "$window" "$WORK/later_$n.png"
  shots=$n
  awk -v a="$intro_at" -v b="$EPOCHREALTIME" 'BEGIN { exit !(b - a < 9) }' || break
  sleep 0.2
done

to_intro=$(difference "$WORK/intro.png" "$GOLDEN/beat_016.png")
to_chains=$(difference "$WORK/intro.png" "$GOLDEN/beat_048.png")
[ "$to_intro" -lt "$to_chains" ] ||
  fail "at start the screen is not nearer the intro ($to_intro) than the spiral chains ($to_chains)"
matched=""
for n in $(seq "$shots"); do
  to_intro=$(difference "$WORK/later_$n.png" "$GOLDEN/beat_016.png")
  to_chains=$(difference "$WORK/later_$n.png" "$GOLDEN/beat_048.png")
  if [ "$to_chains" -lt "$to_intro" ]; then matched="$to_chains < $to_intro"; break; fi
done
[ -n "$matched" ] || fail "after seeking, none of $shots screenshots was nearer the spiral chains than the intro"

press "$window" alt+F4
wait_demo 20
[ "$DEMO_CODE" = "0" ] || fail "exit code after Alt+F4: $DEMO_CODE"
echo "PASS: picture of $colours colours, seek into the spiral chains ($matched), Alt+F4 exits 0"
