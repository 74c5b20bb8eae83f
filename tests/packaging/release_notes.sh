#!/usr/bin/env bash
# The release notes of every archive (packaging/nfo.sh) keep the scene's rules: Cylindrica.nfo
# plain ASCII of at most 80 columns, file_id.diz at most 10 lines of at most 45; both state the
# facts of packaging/release.txt, and the texts written by hand say the same as those facts.
#   tests/packaging/release_notes.sh SOURCE
set -euo pipefail
# Only the system's text tools run here: the sanitized test run's preloaded runtime is not
# theirs (under it, coreutils' own leaks at exit fail them).
unset LD_PRELOAD
src="$(cd "${1:?usage: tests/packaging/release_notes.sh SOURCE}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
fact() { sed -n "s/^$1: //p" "$src/packaging/release.txt" | head -n 1; }
has() {  # has FILE TEXT: FILE holds TEXT (no pattern; a line end reads as a space)
  tr '\n' ' ' <"$1" | tr -s ' ' | grep -qiF -- "$2" ||
    fail "${1#"$src"/} does not say '$2' (packaging/release.txt)"
}

"$src/packaging/nfo.sh" "$work"
nfo="$work/Cylindrica.nfo" diz="$work/file_id.diz"
for file in "$nfo" "$diz"; do
  [ -s "$file" ] || { fail "packaging/nfo.sh wrote no ${file##*/}"; continue; }
  ! LC_ALL=C grep -qn '[^ -~]' "$file" || fail "${file##*/} is not plain printable ASCII: $(LC_ALL=C grep -n '[^ -~]' "$file" | head -n 1)"
done
awk 'length > 80 { print "line " NR " has " length " columns"; bad = 1 } END { exit bad }' "$nfo" ||
  fail "Cylindrica.nfo is wider than 80 columns"
awk 'length > 45 { print "line " NR " has " length " columns"; bad = 1 } END { exit bad || NR > 10 }' "$diz" ||
  fail "file_id.diz is more than 10 lines of 45 columns ($(wc -l <"$diz") lines)"
for key in title group version date licence bpm flash; do has "$nfo" "$(fact "$key")"; done
for key in title version group; do has "$diz" "$(fact "$key")"; done
while IFS= read -r name; do
  has "$nfo" "$name"
  has "$src/README.md" "$name"
done < <(sed -n 's/^credit: .*: //p' "$src/packaging/release.txt" | tr ',' '\n' | sed 's/^ *//')

# The same facts in the words of each text that states them.
group="$(fact group)" copyright="$(fact copyright)" licence="$(fact licence)"
has "$src/README.md" "A real-time audiovisual demo by $group"
has "$src/README.md" "Cylindrica is by $group; its code, shaders, music and pictures are under the $licence licence"
has "$src/README.md" "$(fact bpm) BPM"
has "$src/LICENSE" "$licence License"
has "$src/LICENSE" "Copyright (c) $copyright"
has "$src/packaging/debian/copyright" "Copyright: $copyright"
has "$src/packaging/debian/copyright" "Upstream-Contact: $group"
has "$src/packaging/debian/control.in" "Description: $(fact summary)"
has "$src/packaging/debian/cylindrica.h2m" "$(fact summary)"
has "$src/packaging/linux/org.velmoria.cylindrica.metainfo.xml" "<summary>$(fact summary)</summary>"
[ "$failures" = 0 ] || exit 1
echo "PASS: Cylindrica.nfo ($(wc -l <"$nfo") lines) and file_id.diz ($(wc -l <"$diz") lines) state packaging/release.txt"
