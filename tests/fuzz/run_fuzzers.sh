#!/usr/bin/env bash
# Runs each libFuzzer harness of a -DDEMO_FUZZ=ON build for SECONDS on a copy of its saved
# corpus, then merges what it found back into tests/fuzz/corpus/NAME/: only the inputs that
# reach code the saved corpus does not (libFuzzer's -merge=1), so the saved corpus grows by the
# minimum. A crash, leak, hang or memory blow-up ends that harness's run; its input is kept in
# BUILD/fuzz-runs/NAME/ and printed, to be fixed and then saved as corpus/NAME/repro-WHAT.
#   tests/fuzz/run_fuzzers.sh BUILD SECONDS [NAME...]   (names: caption mp3 shader command_line show_file
#   sync_stream)
set -uo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(caption mp3 shader command_line show_file sync_stream)

# Standard output and error of the code under test are closed (the shader build reports every
# program there); libFuzzer and the sanitizers keep their own copy of standard error.
export LSAN_OPTIONS="suppressions=$source_dir/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

summary=()
for name in "${harnesses[@]}"; do
  binary="$build/tests/fuzz/${name}_fuzz"
  saved="$source_dir/tests/fuzz/corpus/$name"
  work="$build/fuzz-runs/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/findings"
  cp "$saved"/* "$work/corpus/"
  echo "== $name: fuzzing for $seconds s (log: $work/fuzz.log)"
  "$binary" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" >"$work/fuzz.log" 2>&1
  status=$?
  before=$(find "$saved" -type f | wc -l)
  "$binary" -merge=1 -close_fd_mask=3 -timeout=25 -rss_limit_mb=2560 "$saved" "$work/corpus" \
    >"$work/merge.log" 2>&1 || echo "   merge failed, see $work/merge.log"
  after=$(find "$saved" -type f | wc -l)
  line=$(grep -E '^#[0-9]+.*(cov|ft):' "$work/fuzz.log" | tail -1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/fuzz.log")
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$work/fuzz.log")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$line")
  bytes=$(du -cb "$saved"/* | tail -1 | cut -f1)
  findings=$(find "$work/findings" -type f | wc -l)
  result="$name: ${runs:-?} executions, ${speed:-?} exec/s, cov ${cov:-?} ft ${ft:-?}, corpus $after files $bytes bytes (+$((after - before))), peak RSS ${rss:-?} MB, findings $findings"
  summary+=("$result")
  echo "   $result"
  if [ "$findings" -gt 0 ] || [ "$status" -ne 0 ]; then
    echo "   libFuzzer exit $status; findings:"
    find "$work/findings" -type f | sed 's/^/     /'
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|fuzz: invariant)' "$work/fuzz.log" | head -5 | sed 's/^/     /'
  fi
done
echo "== summary"
printf '%s\n' "${summary[@]}"
