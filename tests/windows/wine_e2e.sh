#!/usr/bin/env bash
# The Windows release as a viewer gets it, under Wine on Xvfb with Mesa: the zip unpacked into an
# empty folder under a fresh Wine prefix, demo.exe started from another folder (it finds its
# data beside itself):
#   --help prints the options, exit 0;
#   the window opens and draws (a screenshot with more than a handful of colours), Escape -> 0;
#   --start 300 ends by itself -> 0;
#   without data\mzk.mp3 the error box appears and, dismissed, the exit code is 2;
#   a capture of the whole demo (640x360, one frame every 2.5 beats) into the stand-in encoder
#   drawn by two processes is byte for byte the Linux build's drawn by one;
#   Ctrl+C stops a capture in order (exit code 130, whole frames written).
# The zip is unpacked into, and the capture written to, names outside the ANSI code pages.
# Usage: wine_e2e.sh ZIP WINDOWS_BUILD LINUX_BUILD SOURCE_DIR
set -euo pipefail
zip="$(realpath "$1")"
windows_build="$(realpath "$2")"
linux_build="$(realpath "$3")"
source_dir="$(realpath "$4")"
here="$(cd "$(dirname "$0")" && pwd)"

# common.bash's helpers (display, waits, windows, boxes) drive DEMO: here a launcher of the
# unpacked demo.exe under Wine, written once the folder is known.
launcher_dir="$(mktemp -d)"
launcher="$launcher_dir/demo-under-wine"
source "$here/../e2e/lib/common.bash" "$launcher" "$source_dir"
trap 'cleanup; rm -rf "$launcher_dir"' EXIT

export WINEPREFIX="$WORK/wine-prefix" WINEDEBUG=-all
# Wine names Unix files in the locale's character set: UTF-8, as the names here are.
export LC_ALL=C.UTF-8
# No sound card here: Wine's ALSA and PulseAudio drivers stay unloaded (they would only print
# their failures); the program then plays on its silent clock.
export WINEDLLOVERRIDES="winealsa.drv,winepulse.drv=d;winemenubuilder.exe=d"
start_display 1280x720x24
wineboot -i >/dev/null 2>&1 || fail "wineboot could not make a Wine prefix"

# A folder name outside every ANSI code page, as a viewer's own folder may be.
unpacked="$WORK/unpacked/Zoë's Dämo 日本"
mkdir -p "$unpacked"
(cd "$unpacked" && unzip -q "$zip") || fail "could not unzip $zip"
folder="$(echo "$unpacked"/Cylindrica-*-win64)"
[ -f "$folder/demo.exe" ] || fail "no demo.exe in the zip's Cylindrica-*-win64 folder"
cat >"$launcher" <<SH
#!/bin/sh
exec wine "$folder/demo.exe" "\$@"
SH
chmod +x "$launcher"
elsewhere="$WORK/elsewhere"
mkdir -p "$elsewhere"

# start_windows DIR ARGS...: demo.exe in the background from DIR, output in $WORK/demo.out/.err.
start_windows() {
  local dir="$1"; shift
  fresh_output
  (cd "$dir" && exec "$DEMO" "$@") >"$WORK/demo.out" 2>"$WORK/demo.err" &
  DEMO_PID=$!
}

# --help
"$DEMO" --help >"$WORK/help.out" 2>&1 || fail "--help exit code $?"
grep -q "usage: demo" "$WORK/help.out" || fail "--help printed no usage"
echo "ok: --help"

# The window draws; Escape ends it with 0.
start_windows "$elsewhere" --windowed --res 640 360 --start 100
window=$(drawing_window 120) || fail "no drawing window after 120 s"
import -window "$window" "$WORK/screenshot.png" 2>/dev/null || fail "could not take a screenshot"
colours=$(identify -format %k "$WORK/screenshot.png")
[ "$colours" -gt 16 ] || fail "the window is blank ($colours colours)"
cp "$WORK/screenshot.png" "${WINE_SCREENSHOT:-/dev/null}" 2>/dev/null || true
press "$window" Escape
wait_demo 60
[ "$DEMO_CODE" = 0 ] || fail "exit code after Escape: $DEMO_CODE (expected 0)"
echo "ok: window drawn ($colours colours at beat 100), Escape -> 0"

# --start 300 ends by itself.
start_windows "$elsewhere" --windowed --res 320 180 --start 300
wait_demo 120
[ "$DEMO_CODE" = 0 ] || fail "--start 300: exit code $DEMO_CODE (expected 0 once the demo ends)"
echo "ok: --start 300 ended by itself with 0"

# Without its music: the box, then exit code 2.
no_music="$WORK/no-music"
cp -r "$folder" "$no_music"
rm "$no_music/data/mzk.mp3"
sed -i "s|$folder|$no_music|" "$launcher"
start_windows "$elsewhere" --windowed --res 320 180
poll 60 or_exited output_has "Failed to load music" || fail "no 'Failed to load music' after 60 s"
wait_dismissing 60
[ "$DEMO_CODE" = 2 ] || fail "exit code without music: $DEMO_CODE (expected 2)"
sed -i "s|$no_music|$folder|" "$launcher"
echo "ok: missing mzk.mp3 -> box, exit code 2"

# The same capture on both systems, through the stand-in encoder: the same bytes. Linux draws
# it in one process, Windows in two (the program starting a copy of itself for every other
# frame, its frames coming back through a pipe).
capture_args=(--res 640 360 --fps 1)
(cd "$source_dir/data" && PATH="$linux_build/raw_encoder:$PATH" "$linux_build/demo" \
  --capture "$WORK/linux.mp4" "${capture_args[@]}" --renderers 1) >"$WORK/linux-capture.err" 2>&1 ||
  fail "the Linux capture failed: $(tail -3 "$WORK/linux-capture.err")"
windows_output="$(winepath -w "$WORK/Zoë 日本.mp4")"
(cd "$elsewhere" && WINEPATH="$(winepath -w "$windows_build/raw_encoder")" "$DEMO" \
  --capture "$windows_output" "${capture_args[@]}" --renderers 2) >"$WORK/windows-capture.err" 2>&1 ||
  fail "the Windows capture failed: $(tail -3 "$WORK/windows-capture.err")"
! grep -q "drawing every frame in this process" "$WORK/windows-capture.err" ||
  fail "the Windows capture could not start its second renderer: $(grep "drawing every" "$WORK/windows-capture.err")"
frame_bytes=$((640 * 360 * 4))
linux_size=$(stat -c %s "$WORK/linux.mp4")
[ "$linux_size" -gt 0 ] && [ $((linux_size % frame_bytes)) = 0 ] || fail "the Linux capture is $linux_size bytes"
[ -f "$WORK/Zoë 日本.mp4" ] || fail "the Windows capture wrote no 'Zoë 日本.mp4'"
if ! cmp -s "$WORK/linux.mp4" "$WORK/Zoë 日本.mp4"; then
  first=$(cmp "$WORK/linux.mp4" "$WORK/Zoë 日本.mp4" | awk '{print $5}' | tr -d ,)
  fail "the Windows frames differ from Linux's, first in frame $(( (first - 1) / frame_bytes ))"
fi
echo "ok: $((linux_size / frame_bytes)) captured frames, drawn by two processes, equal the Linux build's byte for byte"

# Ctrl+C (Wine turns SIGINT into the console's Ctrl+C event) stops a capture in order: exit code
# 130, the frames drawn so far written whole; the encoder, in a process group of its own, is
# not interrupted.
export WINEPATH
WINEPATH="$(winepath -w "$windows_build/raw_encoder")"
start_windows "$elsewhere" --capture "$(winepath -w "$WORK/stopped.mp4")" --res 320 180 --fps 10
poll 120 or_exited output_has "frame [1-9][0-9]*/" || fail "the capture drew no frame in 120 s"
kill -INT "$DEMO_PID"
wait_demo 60
unset WINEPATH
[ "$DEMO_CODE" = 130 ] || fail "Ctrl+C during a capture: exit code $DEMO_CODE (expected 130)"
output_has "stopped early" || fail "Ctrl+C during a capture: no 'stopped early' line"
stopped_size=$(stat -c %s "$WORK/stopped.mp4" 2>/dev/null || echo 0)
[ "$stopped_size" -gt 0 ] && [ $((stopped_size % (320 * 180 * 4))) = 0 ] ||
  fail "Ctrl+C during a capture: $stopped_size bytes written, not whole frames"
echo "ok: Ctrl+C stopped a capture with 130 after $((stopped_size / (320 * 180 * 4))) whole frames"
echo "PASS: the Windows release under Wine"
