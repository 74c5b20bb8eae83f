#!/usr/bin/env bash
# Checks the committed soundtrack data/mzk.mp3 and draws its spectrogram.
#   tools/check_soundtrack.sh [BUILD_DIR]     (default: build)
# Needs ffmpeg, sox and the soundtrack_onsets tool from BUILD_DIR (cmake --build BUILD_DIR
# --target soundtrack_onsets). Reports:
#   - length (>= 121.6 s), kick onsets against the beat grid (within 2 ms, beat n at frame
#     n x 17,640), DC offset (<= 0.001 of full scale): soundtrack_onsets on the decoded file;
#   - integrated loudness (-14 +/- 1 LUFS) and true peak (<= -1 dBFS): ffmpeg's ebur128;
# and writes docs/sonogram.png. Exits 1 when a check fails, 2 when it cannot run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
mp3="$root/data/mzk.mp3"
onsets="$build/tools/synth/soundtrack_onsets"
png="$root/docs/sonogram.png"

for tool in ffmpeg sox; do
  command -v "$tool" >/dev/null || { echo "check_soundtrack: $tool is not installed" >&2; exit 2; }
done
[[ -f "$mp3" ]] || { echo "check_soundtrack: $mp3 is missing" >&2; exit 2; }
[[ -x "$onsets" ]] || {
  echo "check_soundtrack: $onsets is missing; build it with: cmake --build $build --target soundtrack_onsets" >&2
  exit 2
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0

# ffmpeg honours the file's Info tag: encoder delay and padding are removed.
ffmpeg -nostdin -hide_banner -loglevel error -i "$mp3" -f s16le -acodec pcm_s16le -ar 44100 -ac 2 "$work/track.raw"
"$onsets" "$work/track.raw" || status=1

ffmpeg -nostdin -hide_banner -nostats -i "$mp3" -af ebur128=peak=true -f null - 2>"$work/ebur128.log" >/dev/null
summary="$(sed -n '/Summary:/,$p' "$work/ebur128.log")"
loudness="$(awk '$1 == "I:" { print $2 }' <<<"$summary")"
peak="$(awk '$1 == "Peak:" { print $2 }' <<<"$summary")"
if [[ -z "$loudness" || -z "$peak" ]]; then
  echo "loudness: ffmpeg's ebur128 summary not found: FAIL"
  status=1
else
  if awk -v i="$loudness" 'BEGIN { exit !(i >= -15.0 && i <= -13.0) }'; then verdict=ok; else verdict="FAIL (want -14 +/- 1)"; status=1; fi
  echo "integrated loudness: $loudness LUFS: $verdict"
  if awk -v p="$peak" 'BEGIN { exit !(p <= -1.0) }'; then verdict=ok; else verdict="FAIL (want <= -1 dBFS)"; status=1; fi
  echo "true peak: $peak dBFS: $verdict"
fi

mkdir -p "$(dirname "$png")"
ffmpeg -nostdin -hide_banner -loglevel error -i "$mp3" "$work/track.wav"
sox "$work/track.wav" -n spectrogram -x 1600 -y 513 -t "mzk.mp3" -o "$png"
echo "spectrogram: ${png#"$root"/}"

if [[ $status -eq 0 ]]; then echo "soundtrack: all checks passed"; else echo "soundtrack: FAILED"; fi
exit $status
