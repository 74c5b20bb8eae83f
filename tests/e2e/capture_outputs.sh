#!/usr/bin/env bash
# Capture outputs, without a display: each file type the capture writes (.mp4, .mkv, .mov as
# H.264 + AAC, .webm as VP9 + Opus; the extension in any case) carries BT.709 limited-range
# colour tags, MP4 and MOV with their index first (fast start); .png writes numbered pictures,
# and --supersample draws larger and writes the --res size. Any other name is refused with
# the list and exit code 10 before anything opens; an ffmpeg without the encoders is refused
# with exit code 5 before rendering; a failing ffmpeg leaves no file of this run behind and a
# file it never opened as it was. A capture started from a folder without data writes its file
# there, not into the data folder.
source "$(dirname "$0")/lib/common.bash" "$@"
data=$(make_data_dir)
out="$WORK/out"
mkdir -p "$out"

# capture DIR ARGS...: runs a capture in DIR and waits for it; sets DEMO_CODE.
capture() {
  local dir="$1"; shift
  fresh_output
  (cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$DEMO" "$@") \
    >"$WORK/demo.out" 2>"$WORK/demo.err" &
  DEMO_PID=$!
  wait_demo 240
}

# The last 8 beats at 160x90 and 10 fps: 32 frames.
short=(--res 160 90 --fps 10 --start 296)

for row in "clip.mp4 h264 aac front" "clip.MOV h264 aac front" "clip.mkv h264 aac -" "clip.webm vp9 opus -"; do
  read -r name video audio index <<<"$row"
  capture "$data" --capture "$out/$name" "${short[@]}"
  [ "$DEMO_CODE" = 0 ] || fail "$name: exit code $DEMO_CODE"
  streams=$(ffprobe -v error -count_frames -show_entries \
    stream=codec_type,codec_name,pix_fmt,color_space,color_primaries,color_transfer,color_range,nb_read_frames \
    -of default=noprint_wrappers=1 "$out/$name") || fail "$name: not a readable video"
  for expected in codec_name=$video codec_name=$audio pix_fmt=yuv420p color_space=bt709 color_primaries=bt709 \
      color_transfer=bt709 color_range=tv nb_read_frames=32; do
    grep -qx "$expected" <<<"$streams" || fail "$name lacks $expected: $(tr '\n' ' ' <<<"$streams")"
  done
  if [ "$index" = front ]; then
    first=$(ffprobe -v trace "$out/$name" 2>&1 | grep -o "type:'\(moov\|mdat\)' parent:'root'" | head -1)
    [ "$first" = "type:'moov' parent:'root'" ] || fail "$name: the index does not come first (no fast start)"
  fi
done

# refused NAME CODE MESSAGE: the capture ends with CODE and MESSAGE on standard error, having
# opened nothing (no shader built, no frame) and written nothing.
refused() {
  local name="$1" code="$2" message="$3"
  capture "$data" --capture "$out/$name" "${short[@]}"
  [ "$DEMO_CODE" = "$code" ] || fail "$name: exit code $DEMO_CODE, expected $code"
  grep -qF -- "$message" "$WORK/demo.err" || fail "$name: no '$message' on standard error"
  ! grep -q "^shader\|frame [0-9]" "$WORK/demo.err" || fail "$name: rendering began before the refusal"
  [ ! -e "$out/$name" ] || fail "$name: a file was left behind"
}
list=".mp4, .mkv, .mov (H.264 + AAC), .webm (VP9 + Opus), .png (numbered images) or - (raw frames on standard output)"
refused anim.gif 10 "is not a file the capture writes; name it $list"
refused no_extension 10 "is not a file the capture writes; name it $list"
refused missing/clip.mp4 10 "there is no folder $out/missing"
short=(--res 160 90 --fps 10 --start 296 --crf 52)
refused crf.mp4 10 "--crf: '52' is out of range for"
short=(--res 160 90 --fps 10 --start 296 --crf 20)
refused crf.png 10 "--crf: '20' does not apply to"
short=(--res 160 90 --fps 10 --start 296 --share 1/2)
refused share.mp4 10 "--share: applies to raw frames only (--capture -), not to"
short=(--res 160 90 --fps 10 --start 296 --supersample 5)
refused super.mp4 10 "--supersample: '5' is not a supersampling factor"
short=(--res 160 90 --fps 10 --start 296)

# An image sequence: one picture per frame, named by frame number (beat 296 at 10 fps is frame
# 1184), 8-bit RGB at the --res size, also when drawn at twice the size.
for super in 1 2; do
  rm -f "$out"/shot_*.png
  capture "$data" --capture "$out/shot.png" "${short[@]}" --supersample "$super"
  [ "$DEMO_CODE" = 0 ] || fail "shot.png (supersample $super): exit code $DEMO_CODE"
  count=$(ls "$out"/shot_*.png | wc -l)
  [ "$count" = 32 ] && [ -f "$out/shot_01184.png" ] && [ -f "$out/shot_01215.png" ] ||
    fail "shot.png (supersample $super): $count pictures, expected shot_01184.png to shot_01215.png"
  info=$(ffprobe -v error -show_entries stream=codec_name,width,height,pix_fmt -of default=noprint_wrappers=1 "$out/shot_01200.png")
  for expected in codec_name=png width=160 height=90 pix_fmt=rgb24; do
    grep -qx "$expected" <<<"$info" || fail "shot_01200.png (supersample $super) lacks $expected: $(tr '\n' ' ' <<<"$info")"
  done
done
grep -q "wrote $out/shot_01184.png to $out/shot_01215.png: 32 frames" "$WORK/demo.err" || fail "no report naming the pictures"

# A supersampled video at its --res size, with the encoder settings given.
capture "$data" --capture "$out/super.mkv" "${short[@]}" --supersample 2 --crf 30 --preset faster
[ "$DEMO_CODE" = 0 ] || fail "super.mkv: exit code $DEMO_CODE"
info=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=width,height,nb_read_frames \
  -of default=noprint_wrappers=1 "$out/super.mkv")
for expected in width=160 height=90 nb_read_frames=32; do
  grep -qx "$expected" <<<"$info" || fail "super.mkv lacks $expected: $(tr '\n' ' ' <<<"$info")"
done

# Stand-ins for ffmpeg, first on PATH. The encoder list is the real one, less libvpx-vp9; a
# capture makes the output and fails, or fails without opening it.
fake="$WORK/fake"
mkdir -p "$fake"
cat >"$fake/ffmpeg" <<SH
#!/bin/sh
case " \$* " in
  *" -encoders "*) "$(command -v ffmpeg)" "\$@" | grep -v " libvpx-vp9 "; exit ;;
esac
for last; do :; done
[ "\$FAKE_FFMPEG" = writes ] && echo partial >"\${last#file:}"
if [ "\$FAKE_FFMPEG" = pictures ]; then  # a picture for every 160x90 frame it takes, then failing
  first=0 previous=
  for argument; do [ "\$previous" = -start_number ] && first=\$argument; previous=\$argument; done
  frames=\$((\$(wc -c) / (160 * 90 * 4)))
  n=0
  while [ \$n -lt \$frames ]; do echo partial >"\$(printf "\${last#file:}" \$((first + n)))"; n=\$((n + 1)); done
fi
echo "fake ffmpeg: failing" >&2
exit 1
SH
chmod +x "$fake/ffmpeg"
PATH="$fake:$PATH" refused without_vp9.webm 5 "has no libvpx-vp9 encoder"

export FAKE_FFMPEG=writes
PATH="$fake:$PATH" capture "$data" --capture "$out/failed.mp4" "${short[@]}"
[ "$DEMO_CODE" = 5 ] || fail "ffmpeg failing: exit code $DEMO_CODE, expected 5"
[ ! -e "$out/failed.mp4" ] || fail "ffmpeg failing: its partial file was left behind"
echo "earlier" >"$out/earlier.mp4"
PATH="$fake:$PATH" capture "$data" --capture "$out/earlier.mp4" "${short[@]}"
[ "$DEMO_CODE" = 5 ] || fail "ffmpeg failing over a file: exit code $DEMO_CODE, expected 5"
[ ! -e "$out/earlier.mp4" ] || fail "ffmpeg failing over a file: the file it overwrote was left behind"
# A failing image sequence: the 32 pictures it wrote go, a picture of another run stays.
export FAKE_FFMPEG=pictures
echo "earlier" >"$out/seq_99999.png"
PATH="$fake:$PATH" capture "$data" --capture "$out/seq.png" "${short[@]}"
[ "$DEMO_CODE" = 5 ] || fail "ffmpeg failing on pictures: exit code $DEMO_CODE, expected 5"
left=$(find "$out" -name 'seq_*.png' ! -name seq_99999.png | wc -l)
[ "$left" = 0 ] || fail "ffmpeg failing on pictures: $left of its pictures were left behind"
[ "$(cat "$out/seq_99999.png")" = earlier ] || fail "ffmpeg failing on pictures: another run's picture was changed"
grep -q "removed the 32 pictures of the unfinished" "$WORK/demo.err" ||
  fail "ffmpeg failing on pictures: no line saying its 32 pictures were removed"
export FAKE_FFMPEG=
echo "earlier" >"$out/earlier.mp4"
PATH="$fake:$PATH" capture "$data" --capture "$out/earlier.mp4" "${short[@]}"
[ "$DEMO_CODE" = 5 ] || fail "ffmpeg failing before its output: exit code $DEMO_CODE, expected 5"
[ "$(cat "$out/earlier.mp4" 2>/dev/null)" = earlier ] || fail "ffmpeg failing before its output: the earlier file was changed"

# From a folder without data: the data comes from beside the program, the file goes here.
mkdir -p "$WORK/elsewhere"
capture "$WORK/elsewhere" --capture here.mp4 "${short[@]}"
[ "$DEMO_CODE" = 0 ] || fail "from a folder without data: exit code $DEMO_CODE"
[ -s "$WORK/elsewhere/here.mp4" ] || fail "from a folder without data: here.mp4 not written in that folder"
grep -q "^data: using " "$WORK/demo.err" || fail "from a folder without data: no 'data: using' line"
echo "PASS: .mp4 .MOV .mkv .webm tagged BT.709 limited (fast start for MP4/MOV); .png numbered pictures; supersampled at the --res size; other names refused with exit 10; missing encoder refused with exit 5; no file or picture left by a failing ffmpeg; the file goes to the folder it was named from"
