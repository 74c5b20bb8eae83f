#!/usr/bin/env bash
# The show file with --watch --still 100 (the city), in a copy of the data folder: a key saved on
# city.camera.distance moves the city away and the still is drawn again with it; a save with a
# mistake keeps the last good show and says where and what; a running order re-timed so that
# beat 100 falls in the arc draws the arc; the shipped file saved again gives back its picture. Without show.txt the program says so once and plays the
# built-in running order.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/pictures.bash"
start_display
data=$(make_data_dir)
show="$data/show.txt"
shipped="$WORK/shipped.txt"
cp "$show" "$shipped"

frames() { if [ -f "$WORK/frames.log" ]; then wc -l <"$WORK/frames.log"; else echo 0; fi; }
frames_over() { [ "$(frames)" -gt "$1" ]; }
reports() { grep -c -- "$1" "$WORK/demo.err" || true; }
reports_over() { [ "$(reports "$1")" -gt "$2" ]; }

# save TEXT_FILE: puts the file in place of show.txt in one step, as an editor's save does.
save() { cp "$1" "$show.new" && mv "$show.new" "$show"; }

DEMO_ENV="DEMO_FRAME_LOG=$WORK/frames.log" start_demo "$data" --still 100 --watch --windowed --res 320 180
poll 60 or_exited frames_over 0 || fail "no frame was drawn"
window=$(find_window "Demo" 60) || fail "no window titled 'Demo' appeared"
output_has "^show: " && fail "the shipped show file was not read: $(grep '^show: ' "$WORK/demo.err")"
shot "$window" "$WORK/shipped.png"

# A key: the city 60 units away instead of 13.
sed 's/^track city.camera.distance$/&\n  key 0 60 step/' "$shipped" >"$WORK/far.txt"
before=$(frames)
save "$WORK/far.txt"
poll 60 or_exited reports_over "watch: show.txt: the show is in force (20 entries, 1 tracks with keys)" 0 ||
  fail "no report of the saved show"
poll 60 or_exited frames_over "$before" || fail "the still was not drawn again after the save"
shot "$window" "$WORK/far.png"
cells "$WORK/shipped.png" "$WORK/shipped_cells.png" 16x9
cells "$WORK/far.png" "$WORK/far_cells.png" 16x9
[ "$(difference "$WORK/shipped_cells.png" "$WORK/far_cells.png")" -gt 5 ] ||
  fail "the city 60 units away looks as it did at 13"

# A mistake on line 3 of the tracks, and an overlap in the running order: each is refused with
# its place, and the picture stays.
sed 's/^  key 0 60 step$/  key 0 60 smoth/' "$WORK/far.txt" >"$WORK/typo.txt"
line=$(grep -n "smoth" "$WORK/typo.txt" | cut -d: -f1)
save "$WORK/typo.txt"
poll 60 or_exited reports_over "^watch: show.txt:$line:12: expected an interpolation (step, linear, smooth, ramp), found 'smoth'; the show keeps its last good file" 0 ||
  fail "no report of the mistake on line $line"
sed 's/^entry 96    32 /entry 95    33 /' "$WORK/far.txt" >"$WORK/overlap.txt"
line=$(grep -n "^entry 95" "$WORK/overlap.txt" | cut -d: -f1)
save "$WORK/overlap.txt"
poll 60 or_exited reports_over "^watch: show.txt:$line:7: an overlap: this entry starts at beat 95, the running order before it ends at beat 96; the show keeps its last good file" 0 ||
  fail "no report of the overlap on line $line"
demo_exited && fail "the program ended on a show file with a mistake"
shot "$window" "$WORK/kept.png"
cells "$WORK/kept.png" "$WORK/kept_cells.png" 16x9
[ "$(difference "$WORK/far_cells.png" "$WORK/kept_cells.png")" -le 2 ] || fail "a refused save changed the picture"

# Re-timed: the entry from beat 96 cut to 2 beats and the arc from 98 on; beat 100 is the arc's.
sed 's/^entry 96    32     city           64 .*$/entry 96 2 city 64 yes - post_city 96\nentry 98 30 arc 98 yes 9 post_arc 98/' \
  "$shipped" >"$WORK/retimed.txt"
grep -q "^entry 98 30 arc" "$WORK/retimed.txt" || fail "the re-timed file was not made"
before=$(frames)
shown=$(reports "watch: show.txt: the show is in force (21 entries, 0 tracks with keys)")
save "$WORK/retimed.txt"
poll 60 or_exited reports_over "watch: show.txt: the show is in force (21 entries, 0 tracks with keys)" "$shown" ||
  fail "no report of the re-timed show"
poll 60 or_exited frames_over "$before" || fail "the still was not drawn again after the re-timing"
shot "$window" "$WORK/retimed.png"
cells "$WORK/retimed.png" "$WORK/retimed_cells.png" 16x9
[ "$(difference "$WORK/shipped_cells.png" "$WORK/retimed_cells.png")" -gt 5 ] ||
  fail "beat 100 re-timed into the arc looks like the city"

# The shipped file again: the picture it drew at first.
before=$(frames)
save "$shipped"
poll 60 or_exited reports_over "watch: show.txt: the show is in force (20 entries, 0 tracks with keys)" 0 ||
  fail "no report of the shipped show saved again"
poll 60 or_exited frames_over "$before" || fail "the still was not drawn again"
shot "$window" "$WORK/again.png"
compare -metric AE "$WORK/shipped.png" "$WORK/again.png" null: 2>/dev/null ||
  fail "the shipped show saved again does not draw the picture it drew at first"
press "$window" Escape
wait_demo 60
[ "$DEMO_CODE" = 0 ] || fail "exit code $DEMO_CODE after Escape"

# No show file: the built-in running order, said once.
rm "$show" "$WORK/frames.log"
DEMO_ENV="DEMO_FRAME_LOG=$WORK/frames.log" start_demo "$data" --still 100 --windowed --res 320 180
poll 60 or_exited frames_over 0 || fail "no frame was drawn without show.txt"
window=$(find_window "Demo" 60) || fail "no window titled 'Demo' appeared"
[ "$(reports "^show: no show.txt in the data folder; playing the built-in running order$")" = 1 ] ||
  fail "the missing show file was not said once: $(grep -c '^show:' "$WORK/demo.err")"
shot "$window" "$WORK/builtin.png"
compare -metric AE "$WORK/shipped.png" "$WORK/builtin.png" null: 2>/dev/null ||
  fail "the built-in running order does not draw what the shipped file draws"
press "$window" Escape
wait_demo 60
echo "PASS: a saved show re-times the still, a mistake keeps the last good one with its place, and no file plays the built-in order"
