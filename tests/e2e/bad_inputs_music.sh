#!/usr/bin/env bash
# Bad music files. One that cannot be decoded is refused: "Failed to load music" (box and
# standard error, with the file and the reason) and exit code 2. One that decodes plays as far
# as it goes: the program ends only when the music reaches the end of the timeline, so with a
# file shorter than the timeline it keeps drawing until Escape.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/bad_inputs.bash"
start_display

music_missing() { rm mzk.mp3; }
music_empty() { : >mzk.mp3; }
music_truncated() { cut_file mzk.mp3 $(($(stat -c %s mzk.mp3) / 60)); }  # about 2 s of it
music_text() { for _ in $(seq 200); do echo "This is a text file, not an MP3."; done >mzk.mp3; }
music_picture() { cp "Texts/txt-L1Normal255HGreetings To.png" mzk.mp3; }
music_48k_mono() { tone mzk.mp3 130 48000 1; }
music_short() { tone mzk.mp3 2 44100 2; }

# Frames go on past the music's end; Escape still ends the program with 0.
outlives_music() {
  local window
  window=$(drawing_window 30) || { row_fail "no frames drawn"; return; }
  sleep 5
  kill -0 "$DEMO_PID" 2>/dev/null || { row_fail "ended on its own when the music ran out"; return; }
  press "$window" Escape
  wait_dismissing 20
  [ "$DEMO_CODE" = 0 ] || row_fail "exit code after Escape: $DEMO_CODE, expected 0"
}

refused='Failed to load music'
row "mzk.mp3 missing"                   music_missing   exits:2        "$refused && mzk\.mp3: No such file"
row "mzk.mp3 empty"                     music_empty     exits:2        "$refused && mzk\.mp3: empty file"
row "mzk.mp3 not an MP3 (text)"         music_text      exits:2        "$refused && mzk\.mp3: not an MP3"
row "mzk.mp3 not an MP3 (a PNG)"        music_picture   exits:2        "$refused && mzk\.mp3: not an MP3"
row "mzk.mp3 truncated to 2 s"          music_truncated outlives_music 'mzk\.mp3: truncated'
row "mzk.mp3 48 kHz mono"               music_48k_mono  runs           ''
row "mzk.mp3 shorter than the timeline" music_short     outlives_music ''
finish_rows
