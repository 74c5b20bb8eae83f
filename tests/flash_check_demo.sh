#!/usr/bin/env bash
# The whole demo through tools/flash_check at 160x90 (enough for a quarter of the screen) and 60
# frames a second: within the limit of three flashes a second, and with the result the release
# notes state ("flash" in packaging/release.txt).
#   tests/flash_check_demo.sh FLASH_CHECK DEMO SOURCE
set -euo pipefail
tool="$1" demo="$2" src="$3"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
result="$("$tool" --res 160 90 --fps 60 "$demo" 2>"$log")" || status=$?
echo "$result"
if [ "$status" != 0 ]; then
  tail -n 5 "$log" >&2
  echo "FAIL: flash_check exited with $status over the whole demo" >&2
  exit 1
fi
stated="$(sed -n 's/^flash: //p' "$src/packaging/release.txt")"
grep -qxF -- "$stated" <<<"$result" || {
  echo "FAIL: packaging/release.txt states '$stated'; the check measures the line above: update its flash line" >&2
  exit 1
}
echo "PASS: the whole demo is within the flash limits, as packaging/release.txt states"
