#!/usr/bin/env bash
# The program's icon, drawn by the demo itself: one frame of the cylinder field at beat 220 (two
# glowing rings of cylinders), captured at 512 x 512, its corners rounded, scaled down with
# ImageMagick. Writes packaging/icons/hicolor/NxN/apps/cylindrica.png for the freedesktop hicolor
# sizes and packaging/icons/cylindrica.ico (16 to 256) for Windows.
#   tools/make_icon.sh [PROGRAM]   PROGRAM: a Linux build of the demo (default build/demo)
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(readlink -f "${1:-build/demo}")"
[ -x "$program" ] || { echo "make_icon: no program at $program (build it first)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# At 1 frame a second the first frame from beat 220 is frame 88 (2.5 beats a second).
(cd "$work" && "$program" --capture frame.png --res 512 512 --fps 1 --start 220 --end 220.5 \
  --renderers 1 >capture.log 2>&1) || { cat "$work/capture.log" >&2; exit 1; }
frames=("$work"/frame_*.png)
frame="${frames[0]}"
# Rounded corners (radius 1/8 of the side), transparent outside.
convert "$frame" \( +clone -alpha transparent -fill white -draw "roundrectangle 0,0 511,511 64,64" \) \
  -compose DstIn -composite -strip "$work/master.png"
out=packaging/icons
rm -rf "$out/hicolor"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$out/hicolor/${size}x${size}/apps"
  convert "$work/master.png" -filter Lanczos -resize "${size}x${size}" -strip \
    -define png:exclude-chunks=date,time "$out/hicolor/${size}x${size}/apps/cylindrica.png"
done
convert "$work/master.png" -define icon:auto-resize=256,128,64,48,32,24,16 "$out/cylindrica.ico"
echo "$out"
