#!/usr/bin/env bash
# Bad music files. One that cannot be decoded is refused: "Failed to load music" (box and
# standard error, with the file and the reason) and exit code 2. One that decodes plays as far
# as it goes; music that ends before the timeline does is followed by silence, so the picture
# runs on and the program still ends by itself at beat 304 (one line says the music is short).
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

# The music runs out and frames go on: the clock keeps moving through the silence after it. The
# title is set again after the sound device has taken a beat of silence past the music.
outlives_music() {
  local window seen
  window=$(drawing_window) || { row_fail "never drew a frame (no 'Demo FPS:' title)"; return; }
  watch_title "$window"
  poll 120 or_exited music_ran_out || { row_fail "the sound device never reached the music's end"; return; }
  seen=$(title_sets)
  poll 60 or_exited title_set_since $((seen + 1)) || { row_fail "no frames after the music ran out"; return; }
  still_running "ended on its own when the music ran out" || return
  press "$window" Escape
  expect_end 0
}

# Started at beat 300, two seconds into silence past a short music's end: the demo ends by itself.
ends_in_silence() {
  wait_dismissing 60
  [ "$DEMO_CODE" = 0 ] || row_fail "exit code $DEMO_CODE, expected 0 (the end of the timeline)"
}

refused='Failed to load music'
row "mzk.mp3 missing"                   music_missing   exits:2        "$refused && mzk\.mp3: No such file"
row "mzk.mp3 empty"                     music_empty     exits:2        "$refused && mzk\.mp3: empty file"
row "mzk.mp3 not an MP3 (text)"         music_text      exits:2        "$refused && mzk\.mp3: not an MP3"
row "mzk.mp3 not an MP3 (a PNG)"        music_picture   exits:2        "$refused && mzk\.mp3: not an MP3"
short='shorter than the demo'
row "mzk.mp3 truncated to 2 s"          music_truncated outlives_music  "mzk\.mp3: truncated && $short"
row "mzk.mp3 48 kHz mono"               music_48k_mono  runs            ''
row "mzk.mp3 shorter than the timeline" music_short     outlives_music  "$short"
row "mzk.mp3 short, ends by itself"     music_short     ends_in_silence "$short" --res 320 180 --start 300
finish_rows
