#!/usr/bin/env bash
# Renders a capture split into segments on several job slots and machines (GNU parallel, ssh),
# then joins the segments without re-encoding and adds the music once.
#
#   tools/render_farm.sh [options] OUTPUT [-- CAPTURE OPTIONS...]
#
# The segments are the program's own cut of the range (demo --print-plan): the frames that one
# capture of the range holds, cut at frame numbers; each segment is rendered by
# `demo --capture --start B --end C` where B and C are the beats of its first frame and of the
# next segment's first frame, printed with 17 significant digits so that they read back as those
# very doubles: the segments hold together exactly the frames of one capture of the range. The
# farm checks every segment's frame count after it. A job slot is one drawing process
# (--renderers 1); "-- --renderers 2" gives each segment two.
#
# A segment is an ordinary capture, sound included; the farm keeps only its video stream
# (stream copy), joins the video streams with ffmpeg's concat demuxer (-c copy: H.264 or VP9
# as encoded, each segment starting on a key frame), and encodes the music once, from the first
# frame's time, as the capture does. The joined video's timestamps run on across the joins
# (each segment lasts exactly its frames / fps).
#
# Workers: every worker runs the same demo binary and data, sent once to each as one archive
# (--basefile) into a folder of the same name as the farm's local work folder, and needs the
# demo's run-time libraries and ffmpeg (Debian: the packages ./build.sh installs) and rsync.
# The segments come back with --return; --cleanup removes what was sent.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
demo="$source_dir/build/demo"
data="$source_dir/data"
jobs=1
workers=""
segments=""
fps=60
width=1920
height=1080
start="0"
end=""
ssh_command=""
output=""
pass=()

usage() {
  cat <<EOF
usage: tools/render_farm.sh [options] OUTPUT [-- CAPTURE OPTIONS...]
  --jobs N          segments rendered at once on each worker (default 1)
  --workers LIST    comma-separated ssh logins (user@host, or N/user@host for N job slots
                    there); ':' is this machine (default: this machine only)
  --segments N      segments to cut the range into (default: every job slot once)
  --fps N           frames a second, 1 to 240 (default 60)
  --res W H         picture size, even numbers (default 1920 1080)
  --start BEAT      first beat (default 0)
  --end BEAT        the range ends before this beat (default: the end of the demo, 304)
  --ssh COMMAND     the ssh command for the workers (e.g. "ssh -F my_config")
  --demo PATH       the demo program (default: build/demo of this source tree)
  --data DIR        its data folder (default: data/ of this source tree)
OUTPUT: .mp4, .mkv, .mov (H.264 + AAC) or .webm (VP9 + Opus). Options after -- go to every
segment's capture unchanged. Exit codes: 0 done, 1 a segment or the join failed, 10 invalid
command line, 130 stopped by Ctrl+C (or SIGTERM); OUTPUT is written only when complete.
EOF
}

refuse() {
  echo "render_farm: $*" >&2
  exit 10
}

whole_number() { [[ "$1" =~ ^[0-9]+$ ]] && [ "${#1}" -le 7 ] && [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }
beat_number() { [[ "$1" =~ ^[0-9]*\.?[0-9]*$ && "$1" =~ [0-9] && ${#1} -le 30 ]]; }

# value OPTION ARGS...: the value of a one-value option (refused when missing).
value() {
  [ $# -ge 2 ] || refuse "$1: missing value"
  printf '%s' "$2"
}

while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=$(value "$@"); shift 2 ;;
    --workers) workers=$(value "$@"); shift 2 ;;
    --segments) segments=$(value "$@"); shift 2 ;;
    --fps) fps=$(value "$@"); shift 2 ;;
    --res)
      [ $# -ge 3 ] || refuse "--res: needs a width and a height"
      width="$2"; height="$3"; shift 3 ;;
    --start) start=$(value "$@"); shift 2 ;;
    --end) end=$(value "$@"); shift 2 ;;
    --ssh) ssh_command=$(value "$@"); shift 2 ;;
    --demo) demo=$(value "$@"); shift 2 ;;
    --data) data=$(value "$@"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    --) shift; pass=("$@"); break ;;
    -*) refuse "$1: unknown option (see --help)" ;;
    *)
      [ -z "$output" ] || refuse "'$1': a second output file (the first is '$output')"
      output="$1"; shift ;;
  esac
done

[ -n "$output" ] || { usage >&2; exit 10; }
whole_number "$jobs" 1 1000 || refuse "--jobs: '$jobs' is not a whole number from 1 to 1000"
whole_number "$fps" 1 240 || refuse "--fps: '$fps' is not a frame rate (a whole number from 1 to 240)"
for size in "$width" "$height"; do
  whole_number "$size" 2 1000000 && [ $((size % 2)) -eq 0 ] ||
    refuse "--res: '$size' is not an even whole number of pixels"
done
beat_number "$start" || refuse "--start: '$start' is not a beat (a number from 0 on, such as 96 or 100.5)"
if [ -n "$end" ]; then
  beat_number "$end" || refuse "--end: '$end' is not a beat (a number from 0 on, such as 96 or 100.5)"
  awk -v s="$start" -v e="$end" 'BEGIN { exit !(e + 0 > s + 0) }' || refuse "--end: '$end' is not after --start $start"
fi
[ -x "$demo" ] || refuse "--demo: '$demo' is not an executable program"
[ -f "$data/mzk.mp3" ] || refuse "--data: '$data' holds no mzk.mp3"
command -v parallel >/dev/null || refuse "GNU parallel is not installed (Debian: apt-get install parallel)"
command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null || refuse "ffmpeg and ffprobe are needed (Debian: apt-get install ffmpeg)"

extension="${output##*.}"
case "${extension,,}" in
  mp4|mkv|mov) segment_extension=mp4; audio=(-c:a aac -b:a 192k) ;;
  webm) segment_extension=webm; audio=(-c:a libopus -b:a 160k) ;;
  *) refuse "'$output' is not a file the capture writes; name it .mp4, .mkv, .mov or .webm" ;;
esac
faststart=()
case "${extension,,}" in mp4|mov) faststart=(-movflags +faststart) ;; esac
output_dir="$(dirname "$output")"
[ -d "$output_dir" ] || refuse "'$output': there is no folder $output_dir"

IFS=',' read -r -a worker_list <<<"$workers"
slots=$((jobs * (${#worker_list[@]} > 0 ? ${#worker_list[@]} : 1)))
[ -n "$segments" ] || segments=$slots
whole_number "$segments" 1 100000 || refuse "--segments: '$segments' is not a whole number from 1 on"

# The local work folder; on every worker a folder of the same name holds that worker's files.
work="$(mktemp -d "${TMPDIR:-/tmp}/render_farm.XXXXXX")"
partial=""
parallel_pid=""
stopped=""
cleanup() {
  [ -n "$partial" ] && rm -f "$partial"
  rm -rf "$work"
}
trap cleanup EXIT
on_signal() {
  stopped=1
  [ -n "$parallel_pid" ] && kill -INT "$parallel_pid" 2>/dev/null || true
}
trap on_signal INT TERM

# The plan, the program's: one line per segment, "FIRST COUNT B C" (its first frame, its number
# of frames, and the beats of its first frame and of the next segment's first frame); no line
# when the range holds no frame. The program's refusal of a value (exit code 10) is said as the
# farm's.
range=(--fps "$fps" --start "$start")
[ -z "$end" ] || range+=(--end "$end")
code=0
plan=$(env -u DISPLAY -u WAYLAND_DISPLAY "$demo" "${range[@]}" --print-plan "$segments" </dev/null 2>"$work/plan.err") ||
  code=$?
if [ "$code" = 10 ]; then
  sed -n 's/^Error: /render_farm: /p' "$work/plan.err" >&2
  exit 10
elif [ "$code" != 0 ]; then
  echo "render_farm: --demo: '$demo' printed no plan of the capture (exit code $code)" >&2
  tail -3 "$work/plan.err" | sed 's/^/  /' >&2
  exit 1
fi
[ -n "$plan" ] || { echo "render_farm: no frame to capture between --start $start and --end ${end:-304}" >&2; exit 1; }
i=0
while read -r a count beat_a beat_b; do
  i=$((i + 1))
  echo "$i $a $((a + count)) $beat_a $beat_b"
done <<<"$plan" >"$work/segments.txt"
segments=$i
read -r _ first_frame _ <"$work/segments.txt"
read -r _ _ stop_frame _ < <(tail -1 "$work/segments.txt")
audio_start=$(awk -v k="$first_frame" -v fps="$fps" 'BEGIN { printf "%.6f", k / fps }')

# The program and its data as one archive: demo and data/ side by side, as the demo looks for
# its data next to itself.
mkdir "$work/bundle"
cp "$demo" "$work/bundle/demo"
cp -rL "$data" "$work/bundle/data"
tar -cf "$work/farm_bundle.tar" -C "$work/bundle" demo data
rm -rf "$work/bundle"

# One segment on a worker, in the work folder: unpack the archive into the segment's own folder,
# capture into segment_N.EXT without a display, remove the folder. The capture's messages go to
# standard error, kept by --results.
quoted_pass=""
[ ${#pass[@]} -gt 0 ] && quoted_pass=$(printf ' %q' "${pass[@]}")
job="b=segment_{1}.bundle; rm -rf \$b && mkdir \$b && tar -xf farm_bundle.tar -C \$b &&"
job+=" env -u DISPLAY -u WAYLAND_DISPLAY \$b/demo --capture segment_{1}.$segment_extension"
job+=" --res $width $height --fps $fps --start {4} --end {5} --renderers 1$quoted_pass; s=\$?; rm -rf \$b; exit \$s"

parallel_options=(--will-cite --colsep ' ' --jobs "$jobs" --wd "$work" --halt now,fail=1
  --joblog "$work/joblog" --results "$work/logs/segment_{1}")
if [ ${#worker_list[@]} -gt 0 ]; then
  for worker in "${worker_list[@]}"; do parallel_options+=(--sshlogin "$worker"); done
  parallel_options+=(--basefile farm_bundle.tar --return "segment_{1}.$segment_extension" --cleanup)
  [ -z "$ssh_command" ] || parallel_options+=(--ssh "$ssh_command")
fi

echo "render_farm: frames $first_frame to $((stop_frame - 1)) at $fps fps in $segments segments on $slots job slots" >&2
began=$SECONDS
(cd "$work" && exec env PARALLEL_HOME="$work/parallel_home" setsid parallel "${parallel_options[@]}" "$job" \
  :::: "$work/segments.txt") </dev/null &
parallel_pid=$!

# Progress: the job log gains one line as each segment ends.
done_count() { [ -f "$work/joblog" ] && echo $(($(wc -l <"$work/joblog") - 1)) || echo 0; }
shown=-1
while kill -0 "$parallel_pid" 2>/dev/null; do
  count=$(done_count)
  if [ "$count" != "$shown" ]; then
    printf '\rrender_farm: segments done %d/%d ' "$count" "$segments" >&2
    shown=$count
  fi
  sleep 0.5
done
status=0
wait "$parallel_pid" || status=$?
parallel_pid=""
count=$(done_count)
[ "$count" = "$shown" ] || printf '\rrender_farm: segments done %d/%d ' "$count" "$segments" >&2
echo >&2

# clean_workers: after a stop or a failure, which ends the jobs without parallel's --cleanup,
# removes the work folder from every ssh worker (a worker that does not answer in 30 s is
# named and left).
clean_workers() {
  local login host command pids=() hosts=()
  for login in "${worker_list[@]}"; do
    [[ "$login" =~ ^[0-9]+/ ]] && login="${login#*/}"
    [ "$login" = ":" ] && continue
    host="${login##* }"
    command="${ssh_command:-ssh}"
    [ "$host" = "$login" ] || command="${login% *}"
    # shellcheck disable=SC2086  # the ssh command is a command line, as parallel takes it
    timeout 30 $command "$host" "rm -rf -- $(printf '%q' "$work")" </dev/null >/dev/null 2>&1 &
    pids+=($!)
    hosts+=("$host")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || echo "render_farm: could not remove $work from worker ${hosts[$i]}" >&2
  done
}

if [ -n "$stopped" ]; then
  clean_workers
  echo "render_farm: stopped; $output not written" >&2
  exit 130
fi

# failed_segment: "segment host exit signal" of the first job in the log that failed by itself
# (exit code, no signal), else of the first one ended by a signal (the halt that followed a
# failure, or a worker's end). A job's sequence number is its line of segments.txt.
failed_segment() {
  awk -F'\t' 'NR > 1 && $7 != 0 && $8 == 0 { print $1 "\t" $2 "\t" $7 "\t" $8; found = 1; exit }
    NR > 1 && $8 != 0 && !other { other = $1 "\t" $2 "\t" $7 "\t" $8 }
    END { if (!found && other) print other }' "$work/joblog"
}
if [ "$status" -ne 0 ]; then
  failure=$(failed_segment || true)
  if [ -z "$failure" ]; then
    clean_workers
    echo "render_farm: GNU parallel failed (exit code $status) before any segment ended; see its message above" >&2
    exit 1
  fi
  IFS=$'\t' read -r number host code signal <<<"$failure"
  read -r _ a b beat_a beat_b < <(sed -n "${number}p" "$work/segments.txt")
  [ "$host" = ":" ] && host="this machine"
  log="$(mktemp "${TMPDIR:-/tmp}/render_farm.segment_$number.XXXXXX.log")"
  cat "$work/logs/segment_$number.err" "$work/logs/segment_$number" >"$log" 2>/dev/null || true
  echo "render_farm: segment $number/$segments (frames $a to $((b - 1)), --start $beat_a --end $beat_b) failed" \
    "on worker $host: exit code $code$([ "$signal" = 0 ] || echo ", signal $signal"); its log: $log" >&2
  tail -5 "$log" | tr '\r' '\n' | grep -v '^shader' | tail -3 | sed 's/^/  /' >&2
  clean_workers
  echo "render_farm: $output not written" >&2
  exit 1
fi

# Each segment's video stream alone; every segment must hold exactly its planned frames.
list="$work/segments.ffconcat"
echo "ffconcat version 1.0" >"$list"
while read -r number a b _; do
  segment="$work/segment_$number.$segment_extension"
  video="$work/video_$number.$segment_extension"
  ffmpeg -nostdin -hide_banner -nostats -loglevel error -y -i "file:$segment" -map 0:v:0 -c copy "file:$video" ||
    { echo "render_farm: segment $number: '$segment' is not a readable video" >&2; exit 1; }
  count=$(ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets -of csv=p=0 "file:$video" </dev/null)
  [ "$count" = "$((b - a))" ] ||
    { echo "render_farm: segment $number holds $count frames, planned $((b - a)) (frames $a to $((b - 1)))" >&2; exit 1; }
  echo "file 'video_$number.$segment_extension'" >>"$list"
  # WebM stores times in milliseconds and starts its video after the sound's pre-skip: the
  # segment's own length would be rounded and shifted, so the length of its frames is given.
  [ "$segment_extension" = mp4 ] ||
    awk -v f="$((b - a))" -v r="$fps" 'BEGIN { printf "duration %.6f\n", f / r }' >>"$list"
done <"$work/segments.txt"

# The join: video copied as encoded, the music from the first frame's time, padded with silence
# and cut to the video's length, as a single capture muxes it.
partial="$output_dir/.$(basename "$output" ".$extension").render_farm-$$.$extension"
if ! ffmpeg -nostdin -hide_banner -nostats -loglevel error -y -f concat -safe 0 -i "file:$list" \
  -ss "$audio_start" -i "file:$data/mzk.mp3" -map 0:v:0 -map 1:a:0 -c:v copy -af apad -shortest \
  "${audio[@]}" "${faststart[@]}" "file:$partial"; then
  echo "render_farm: joining the segments failed (ffmpeg's message above); $output not written" >&2
  exit 1
fi
[ -z "$stopped" ] || { echo "render_farm: stopped; $output not written" >&2; exit 130; }
mv -f "$partial" "$output"
partial=""
frames=$((stop_frame - first_frame))
per_worker=$(awk -F'\t' 'NR > 1 { n[$2 == ":" ? "this machine" : $2]++ } END { for (h in n) { printf "%s%s x%d", sep, h, n[h]; sep = ", " } }' \
  "$work/joblog")
echo "render_farm: wrote $output: $frames frames, $(awk -v f="$frames" -v r="$fps" 'BEGIN { printf "%.2f", f / r }') s" \
  "at $fps fps from $segments segments in $((SECONDS - began)) s (segments per worker: $per_worker)" >&2
