#!/usr/bin/env bash
# The render farm (tools/render_farm.sh) on beats 30 to 34 at 320x180 and 10 fps: 16 frames
# across the change from the intro to the spiral chains at beat 32, in 4 segments.
# - Two local job slots: the joined file holds the 16 frames of one capture of the range, in
#   order (each decoded frame within the encoder's tolerance of the same frame of the single
#   capture, far from its neighbours), timestamps k / 10 s with no gap at the joins, and the
#   very sound of the single capture (decoded samples equal), starting with the video.
# - Two "remote" workers, 127.0.0.1 and 127.0.0.2, reached over ssh: this script's own sshd on
#   a free port, with its own host and user keys, in a mount namespace where the farm's folder
#   and the home folder are folders of this script's temporary folder (so the workers' files
#   are apart from the farm's, and nothing is written elsewhere). Same frames; the workers'
#   folders are left empty.
# - --end at or before --start: refused with exit code 10 by the program and by the farm.
# - A segment that fails (a program that refuses beat 31): non-zero exit, a message naming
#   segment 2 and its log, no output file, no work folder left.
source "$(dirname "$0")/lib/common.bash" "$@"
FARM="$SOURCE_DIR/tools/render_farm.sh"
export TMPDIR="$WORK/tmp"
export XDG_CACHE_HOME="$WORK/cache"  # the GL driver's shader cache
mkdir -p "$TMPDIR" "$WORK/out"
range=(--fps 10 --res 320 180 --start 30 --end 34)
frames=16
SSHD_PID=""
stop_sshd() {
  if [ -n "$SSHD_PID" ]; then
    kill "$SSHD_PID" 2>/dev/null || true
    wait "$SSHD_PID" 2>/dev/null || true
    SSHD_PID=""
  fi
}
trap 'stop_sshd; cleanup' EXIT

# An --end at or before the --start is refused before anything opens, by the program and by the
# farm alike (exit code 10, the message naming the option and its value).
code=0
(cd "$SOURCE_DIR/data" && env -u DISPLAY "$DEMO" --capture "$WORK/no.mp4" --end 30 --start 40) \
  >"$WORK/refused.out" 2>"$WORK/refused.err" || code=$?
[ "$code" = 10 ] && grep -q -- "--end: '30' is not after the start (--start 40)" "$WORK/refused.err" ||
  fail "the program took --end 30 --start 40 (exit code $code): $(tail -2 "$WORK/refused.err")"
code=0
"$FARM" --demo "$DEMO" --end 30 --start 40 "$WORK/no.mp4" >"$WORK/refused.out" 2>"$WORK/refused.err" || code=$?
[ "$code" = 10 ] && grep -q -- "--end: '30' is not after --start 40" "$WORK/refused.err" ||
  fail "the farm took --end 30 --start 40 (exit code $code): $(tail -2 "$WORK/refused.err")"

# The single capture of the range, the reference.
(cd "$SOURCE_DIR/data" && env -u DISPLAY -u WAYLAND_DISPLAY "$DEMO" --capture "$WORK/single.mp4" "${range[@]}") \
  >"$WORK/single.out" 2>"$WORK/single.err" || fail "the single capture failed: $(tail -c 300 "$WORK/single.err")"

# farm NAME ARGS...: the farm's range into $WORK/out/NAME.mp4; its messages in $WORK/NAME.err.
farm() {
  local name="$1"; shift
  "$FARM" --demo "$DEMO" --data "$SOURCE_DIR/data" "${range[@]}" --segments 4 "$@" "$WORK/out/$name.mp4" \
    </dev/null >"$WORK/$name.out" 2>"$WORK/$name.err"
}

# frame_psnr A B SHIFT: the PSNR (dB) of frame n of A against frame n + SHIFT of B, one a line,
# for the frames of A that have such a partner.
frame_psnr() {
  local log="$WORK/psnr.log"
  ffmpeg -nostdin -v error -i "$1" -i "$2" -lavfi \
    "[0:v]trim=end_frame=$((frames - $3)),setpts=PTS-STARTPTS[a];[1:v]trim=start_frame=$3,setpts=PTS-STARTPTS[b];[a][b]psnr=stats_file=$log" \
    -f null - || fail "ffmpeg cannot compare $1 with $2"
  sed -n 's/.*psnr_avg:\([0-9.inf]*\).*/\1/p' "$log"
}

# same_as_single FILE: FILE holds the single capture's frames and sound (see the top).
same_as_single() {
  local file="$1" count pts audio_single audio_file starts lowest highest_shifted
  count=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$file")
  [ "$count" = "$frames" ] || fail "$file: $count frames, the single capture $frames"
  # Every frame at k / 10 s, in order: no gap, doubled or missing frame at a join.
  pts=$(ffprobe -v error -select_streams v:0 -show_entries frame=pts_time -of csv=p=0 "$file" |
    awk -F, '$1 != "" { t = n / 10; n++; if ($1 - t > 0.0005 || t - $1 > 0.0005) bad = bad " " n - 1 ":" $1 }
      END { print bad }')
  [ -z "$pts" ] || fail "$file: frames off their time k / 10 s (frame:time):$pts"
  # H.264 encodes the segments' first frames as key frames, so a picture may differ a little from
  # the single capture's: measured 43.9 dB at the least over this range, and 32 dB at the most
  # between a frame and its neighbour. 38 dB tells them apart.
  lowest=$(frame_psnr "$file" "$WORK/single.mp4" 0 | sort -g | head -1)
  awk -v p="$lowest" 'BEGIN { exit !(p == "inf" || p >= 38) }' ||
    fail "$file: a frame differs from the single capture's by PSNR $lowest dB (< 38)"
  highest_shifted=$(frame_psnr "$file" "$WORK/single.mp4" 1 | sort -g | tail -1)
  awk -v p="$highest_shifted" 'BEGIN { exit !(p != "inf" && p < 38) }' ||
    fail "$file: a frame is as near the single capture's next frame ($highest_shifted dB)"
  # The sound: the single capture's, sample for sample, starting with the picture (<= 1 ms).
  audio_single=$(ffmpeg -nostdin -v error -i "$WORK/single.mp4" -map 0:a -f s16le - | md5sum)
  audio_file=$(ffmpeg -nostdin -v error -i "$file" -map 0:a -f s16le - | md5sum)
  [ "$audio_single" = "$audio_file" ] || fail "$file: its decoded sound is not the single capture's"
  starts=$(ffprobe -v error -show_entries stream=codec_type,start_time -of csv=p=0 "$file" | sort | tr '\n' ' ')
  awk -v s="$starts" 'BEGIN { split(s, f, /[ ,]/); d = f[2] - f[4]; exit !(f[1] == "audio" && f[3] == "video" && d <= 0.001 && d >= -0.001) }' ||
    fail "$file: sound and picture start apart: $starts"
  echo "$lowest"
}

# Two local job slots.
farm local --jobs 2 || fail "the local farm failed: $(tail -5 "$WORK/local.err")"
grep -q "segments done 4/4" "$WORK/local.err" || fail "no progress line 'segments done 4/4'"
local_psnr=$(same_as_single "$WORK/out/local.mp4")
[ -z "$(ls -A "$TMPDIR")" ] || fail "the farm left files in its temporary folder: $(ls "$TMPDIR")"
[ "$(ls -A "$WORK/out")" = "local.mp4" ] || fail "the output folder holds more than the output: $(ls -A "$WORK/out")"

# An sshd of this script on a free port, in a mount namespace: /run/sshd for its privilege
# separation on a tmpfs, and the farm's temporary folder and the home folder replaced by
# folders of $WORK, so the "remote" workers' files live apart.
ssh_dir="$WORK/ssh"
mkdir -p "$ssh_dir" "$WORK/remote_tmp" "$WORK/remote_home"
ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/user_key"
cp "$ssh_dir/user_key.pub" "$ssh_dir/authorized_keys"
home_dir=$(getent passwd "$(id -un)" | cut -d: -f6)
sshd_answers_or_died() {
  ssh -F "$ssh_dir/ssh_config" 127.0.0.2 true 2>/dev/null || ! kill -0 "$SSHD_PID" 2>/dev/null
}
for port in $(shuf -i 20000-60000 -n 10); do
  cat >"$ssh_dir/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
ListenAddress 127.0.0.2
HostKey $ssh_dir/host_key
AuthorizedKeysFile $ssh_dir/authorized_keys
PidFile none
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
EOF
  cat >"$ssh_dir/ssh_config" <<EOF
Host *
  Port $port
  IdentityFile $ssh_dir/user_key
  IdentitiesOnly yes
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  BatchMode yes
  LogLevel ERROR
EOF
  unshare --mount bash -c 'mount -t tmpfs tmpfs /run && mkdir -m 755 /run/sshd &&
    mount --bind "$1" "$2" && mount --bind "$3" "$4" && exec /usr/sbin/sshd -D -e -f "$5"' \
    sshd "$WORK/remote_tmp" "$TMPDIR" "$WORK/remote_home" "$home_dir" "$ssh_dir/sshd_config" \
    2>"$WORK/sshd.log" &
  SSHD_PID=$!
  poll 30 sshd_answers_or_died || fail "sshd neither answers nor ends: $(tail -3 "$WORK/sshd.log")"
  kill -0 "$SSHD_PID" 2>/dev/null && break
  wait "$SSHD_PID" 2>/dev/null || true
  SSHD_PID=""
  grep -q "Address already in use" "$WORK/sshd.log" || fail "sshd did not start: $(tail -3 "$WORK/sshd.log")"
done
[ -n "$SSHD_PID" ] || fail "no free port for sshd in 10 tries"

farm remote --jobs 1 --workers 127.0.0.1,127.0.0.2 --ssh "ssh -F $ssh_dir/ssh_config" ||
  fail "the farm on two ssh workers failed: $(tail -5 "$WORK/remote.err")"
grep -q "127.0.0.1 x[0-9]" "$WORK/remote.err" && grep -q "127.0.0.2 x[0-9]" "$WORK/remote.err" ||
  fail "the segments did not go to both workers: $(tail -1 "$WORK/remote.err")"
remote_psnr=$(same_as_single "$WORK/out/remote.mp4")
# The workers' home holds only the GL driver's shader cache, as after any run of the demo.
leftover=$(find "$WORK/remote_tmp" "$WORK/remote_home" -mindepth 1 -not -type d -not -path "$WORK/remote_home/.cache/*")
[ -z "$leftover" ] || fail "files left on the workers: $leftover"
stop_sshd

# A program that refuses the beat of segment 2 (frames 124 to 127, beats 31 to 32).
broken="$WORK/broken/demo"
mkdir -p "$WORK/broken"
cat >"$broken" <<EOF
#!/usr/bin/env bash
previous=""
for arg in "\$@"; do
  [ "\$previous \$arg" = "--start 31" ] && { echo "demo: beat 31 refused on purpose" >&2; exit 3; }
  previous="\$arg"
done
exec "$DEMO" "\$@"
EOF
chmod +x "$broken"
code=0
"$FARM" --demo "$broken" --data "$SOURCE_DIR/data" "${range[@]}" --segments 4 --jobs 2 "$WORK/out/broken.mp4" \
  </dev/null >"$WORK/broken.out" 2>"$WORK/broken.err" || code=$?
[ "$code" = 1 ] || fail "exit code of a farm with a failed segment: $code (expected 1)"
grep -q "segment 2/4 (frames 124 to 127, --start 31 --end 32) failed on worker this machine: exit code 3; its log: $TMPDIR/" \
  "$WORK/broken.err" || fail "no message naming segment 2: $(tail -5 "$WORK/broken.err")"
grep -q "beat 31 refused on purpose" "$WORK/broken.err" || fail "the failed segment's own message is not shown"
log=$(sed -n 's/.*its log: \([^ ]*\)$/\1/p' "$WORK/broken.err")
grep -q "beat 31 refused on purpose" "$log" || fail "the segment's log $log lacks its message"
[ ! -e "$WORK/out/broken.mp4" ] || fail "a failed farm left its output file"
[ "$(ls -A "$WORK/out")" = "$(printf 'local.mp4\nremote.mp4')" ] || fail "a failed farm left files: $(ls -A "$WORK/out")"
[ "$(ls "$TMPDIR")" = "$(basename "$log")" ] || fail "a failed farm left more than its log: $(ls "$TMPDIR")"

echo "PASS: 2 local slots and 2 ssh workers joined $frames frames as one capture (lowest PSNR $local_psnr / $remote_psnr dB," \
  "timestamps k/10 s, same sound); a failed segment 2 named with its log, no output"
