#!/usr/bin/env bash
# --sync against the stand-in editor (tests/sync_editor.py), in a copy of the data folder: the
# demo started before the editor listens says once that there is no editor and connects once
# it listens; it greets, asks for every track by name and tells its row while playing; the
# editor pauses it, seeks it to beat 100 (the city) and sets a key on city.camera.distance, and
# the picture changes; SAVE_TRACKS writes the key into show.txt under its track, the rest of the
# file as it was. The editor going away keeps the key; coming back, the demo asks for every
# track again; a malformed message closes the connection with a message, and the demo connects
# again; an editor that never answers the greeting is left. A --still follows the editor too: a key draws it again, a seek moves its beat.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/pictures.bash"
start_display
data=$(make_data_dir)
cp "$data/show.txt" "$WORK/shipped.txt"
editor_log="$WORK/editor.log"
: >"$editor_log"
mkfifo "$WORK/editor.in"
python3 "$SOURCE_DIR/tests/sync_editor.py" "$editor_log" <"$WORK/editor.in" &
EDITOR_PID=$!
exec {EDITOR_IN}>"$WORK/editor.in"
trap 'exec {EDITOR_IN}>&-; kill "$EDITOR_PID" 2>/dev/null || true; cleanup' EXIT

logged() { grep -c -- "$1" "$editor_log" || true; }
logged_over() { [ "$(logged "$1")" -gt "$2" ]; }
said() { grep -c -- "$1" "$WORK/demo.err" || true; }
said_over() { [ "$(said "$1")" -gt "$2" ]; }
# tell COMMAND...: a command to the editor; returns once the editor has carried it out.
tell() {
  local done_before
  done_before=$(logged "^did $*\$")
  echo "$*" >&"$EDITOR_IN"
  poll 30 logged_over "^did $*\$" "$done_before" || fail "the editor did not carry out '$*'"
}
frames_logged() { if [ -f "$WORK/frames.log" ]; then wc -l <"$WORK/frames.log"; else echo 0; fi; }
frames_over() { [ "$(frames_logged)" -gt "$1" ]; }
last_beat() { tail -1 "$WORK/frames.log" | awk '{ print $3 }'; }
# last_beat_near BEAT: the last frame showed BEAT, give or take a paused frame's lead (0.05).
last_beat_near() { awk -v b="$1" 'END { d = $3 - b; exit !(d > -0.05 && d < 0.05) }' "$WORK/frames.log"; }
# the window's picture, averaged to 16x9 cells, in $WORK/$1_cells.png
cells_of() { shot "$window" "$WORK/$1.png" && cells "$WORK/$1.png" "$WORK/$1_cells.png" 16x9; }
differs_from() { cells_of now && [ "$(difference "$WORK/$1_cells.png" "$WORK/now_cells.png")" -gt "$2" ]; }
same_as() { cells_of now && [ "$(difference "$WORK/$1_cells.png" "$WORK/now_cells.png")" -le "$2" ]; }

poll 30 logged_over "^port " 0 || fail "the editor did not start"
port=$(sed -n 's/^port //p' "$editor_log")
endpoint="127.0.0.1:$port"

# Refused: said once; the demo plays on and connects when the editor listens.
DEMO_ENV="DEMO_FRAME_LOG=$WORK/frames.log" start_demo "$data" --windowed --res 320 180 --sync "$endpoint" --start 60
poll 60 or_exited said_over "^sync: no editor at $endpoint (Connection refused); the keys stay, trying again every second$" 0 ||
  fail "the refused connection was not said"
window=$(drawing_window 60) || fail "no window"
tell listen
poll 60 or_exited said_over "^sync: connected to the editor at $endpoint; asked for 25 tracks$" 0 ||
  fail "the demo did not connect once the editor listened"
[ "$(said "^sync: no editor")" = 1 ] || fail "the refusal was said $(said "^sync: no editor") times, not once"
[ "$(logged "^hello$")" = 1 ] || fail "no greeting"
poll 30 logged_over "^track 24 " 0 || fail "the demo did not ask for 25 tracks"
grep -q "^track 7 city.camera.distance$" "$editor_log" || fail "track 7 is not city.camera.distance: $(grep '^track 7 ' "$editor_log")"
grep -q "^track 0 camera.eye.x$" "$editor_log" || fail "track 0 is not camera.eye.x"
poll 60 or_exited logged_over "^row " 2 || fail "the playing demo did not tell its row"

# Pause, then seek to row 800 (beat 100, the city): the frames stand at beat 100.
tell pause 1
tell row 800
poll 60 or_exited last_beat_near 100 || fail "the paused demo did not go to beat 100 (last frame at $(last_beat))"
drawn=$(frames_logged)
poll 60 or_exited frames_over $((drawn + 10)) || fail "no frames while paused"
held=$(last_beat)
tail -10 "$WORK/frames.log" | awk -v b="$held" '$3 != b { exit 1 }' || fail "the paused demo moved from beat $held"
rows=$(logged "^row ")
cells_of near

# A key: the city 60 units away.
tell key city.camera.distance 0 60 0
poll 60 or_exited differs_from near 5 || fail "the key on city.camera.distance did not change the picture"
cells_of far
[ "$(logged "^row ")" = "$rows" ] || fail "the paused demo told rows"

# Save: the key under its track, every other line as it was.
tell save
poll 60 or_exited said_over "^sync: show.txt: the keys of 1 tracks saved$" 0 || fail "the save was not said"
diff "$WORK/shipped.txt" "$data/show.txt" >"$WORK/saved.diff" || true
grep -A1 -x "track city.camera.distance" "$data/show.txt" | grep -qx "  key 0 60 step" ||
  fail "show.txt lacks the key under its track: $(cat "$WORK/saved.diff")"
[ "$(grep -c '^[<>]' "$WORK/saved.diff")" = 1 ] || fail "the save changed more than the one key: $(cat "$WORK/saved.diff")"

# The editor goes away: said once, the key stays; back, the demo greets and asks again, and
# starts from the editor's keys (none sent: the city near again).
tell drop
poll 60 or_exited said_over "^sync: lost the editor at $endpoint (the connection was closed); the keys stay, trying again every second$" 0 ||
  fail "the lost editor was not said"
same_as far 2 || fail "the key went with the editor"
tell listen
poll 60 or_exited logged_over "^hello$" 1 || fail "the demo did not connect again"
poll 30 logged_over "^track 24 " 1 || fail "the demo did not ask for every track again"
poll 60 or_exited same_as near 2 || fail "the demo kept the keys of the last connection"
[ "$(said "^sync: lost")" = 1 ] || fail "the loss was said $(said "^sync: lost") times"

# Play again: rows are told.
tell pause 0
poll 60 or_exited logged_over "^row " "$rows" || fail "the demo playing again did not tell its row"

# Malformed: an unknown command, and a key on a track never asked for.
tell raw 09
poll 60 or_exited said_over "^sync: the editor at $endpoint sent an unknown command 9; the connection is closed" 0 ||
  fail "the unknown command was not said"
poll 60 or_exited logged_over "^hello$" 2 || fail "the demo did not connect after the unknown command"
poll 30 logged_over "^track 24 " 2 || fail "the demo did not ask for the tracks after the unknown command"
tell raw 00 000000ff 00000000 3f800000 00
poll 60 or_exited said_over "^sync: the editor at $endpoint sent track 255, which the demo never asked for (it asked for 25)" 0 ||
  fail "the key of a track never asked for was not said"
poll 60 or_exited logged_over "^hello$" 3 || fail "the demo did not connect after the key of a track never asked for"

# An editor that never answers the greeting is left after 5 s, and the demo tries again.
tell mute 1
tell drop
tell listen
poll 60 or_exited said_over "^sync: $endpoint did not answer the greeting within 5 s; trying again every second$" 0 ||
  fail "the unanswered greeting was not said"
tell mute 0
poll 60 or_exited logged_over "^hello$" 4 || fail "the demo did not connect once the editor answered again"
demo_exited && fail "the program ended"
press "$window" Escape
wait_demo 60
[ "$DEMO_CODE" = 0 ] || fail "exit code $DEMO_CODE after Escape"

# --still 100 with --sync: the editor's key draws the still again, its seek moves the beat.
cp "$WORK/shipped.txt" "$data/show.txt"
hellos=$(logged "^hello$")
rm -f "$WORK/frames.log"
DEMO_ENV="DEMO_FRAME_LOG=$WORK/frames.log" start_demo "$data" --still 100 --windowed --res 320 180 --sync "$endpoint"
poll 60 or_exited frames_over 0 || fail "the still was not drawn"
window=$(find_window "Demo" 60) || fail "no window for the still"
poll 60 or_exited logged_over "^hello$" "$hellos" || fail "the still did not connect"
cells_of still_near
drawn=$(frames_logged)
tell key city.camera.distance 0 60 0
poll 60 or_exited frames_over "$drawn" || fail "the still was not drawn again after the key"
poll 60 or_exited differs_from still_near 5 || fail "the key did not move the still's city away"
tell row 1664
poll 60 or_exited last_beat_near 208 || fail "the editor's seek did not move the still to beat 208 (at $(last_beat))"
press "$window" Escape
wait_demo 60
[ "$DEMO_CODE" = 0 ] || fail "exit code $DEMO_CODE after Escape from the still"
echo "PASS: the demo follows the stand-in editor's keys, seek, pause and save, survives it going away and back, and a still follows it too"
