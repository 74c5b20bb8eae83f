#!/usr/bin/env bash
# One picture with a labelled thumbnail per section and end step, from the reference frames in
# tests/golden/ (ImageMagick's montage). Writes docs/contact_sheet.png.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p docs
labels=(
  "016:intro - beat 16"
  "048:spiral chains - beat 48"
  "080:city - beat 80"
  "112:city - beat 112"
  "144:branching tree - beat 144"
  "176:arc - beat 176"
  "208:cylinder field - beat 208"
  "240:cylinder field - beat 240"
  "258:greetings to - beat 258"
  "262:Nightfen - beat 262"
  "266:Quillmarch - beat 266"
  "270:Kettlebeam - beat 270"
  "274:Otterslab - beat 274"
  "278:Amber Vortex - beat 278"
  "282:creators - beat 282"
  "286:special thanks - beat 286"
  "294:title - beat 294"
)
args=()
for entry in "${labels[@]}"; do
  args+=(-label "${entry#*:}" "tests/golden/beat_${entry%%:*}.png")
done
montage "${args[@]}" -tile 4x -geometry 320x180+6+6 -background '#161016' -fill '#e8e0d8' \
  -font DejaVu-Sans -pointsize 14 docs/contact_sheet.png
echo "wrote docs/contact_sheet.png"
