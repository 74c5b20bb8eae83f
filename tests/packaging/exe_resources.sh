#!/usr/bin/env bash
# demo.exe's resources as Explorer reads them (wrestool from icoutils): an icon group whose
# icons include the 16, 32, 48 and 256 pixel sizes, and a version resource with the product
# name, the company, a description and the CMake project's version as file and product version.
#   tests/packaging/exe_resources.sh DEMO_EXE VERSION
set -euo pipefail
exe="${1:?usage: tests/packaging/exe_resources.sh DEMO_EXE VERSION}"
version="${2:?usage: tests/packaging/exe_resources.sh DEMO_EXE VERSION}"
fail() { echo "FAIL: $exe: $*" >&2; exit 1; }
[ -f "$exe" ] || fail "no such file"

list="$(wrestool -l "$exe")" || fail "wrestool -l cannot read its resources"
grep -q "type=group_icon" <<<"$list" || fail "no icon group: $list"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
wrestool -x --type=group_icon -o "$work/icon.ico" "$exe" 2>/dev/null ||
  wrestool -x --type=14 -o "$work/icon.ico" "$exe" || fail "the icon group cannot be extracted"
sizes="$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')"
for size in 16 32 48 256; do
  [[ " $sizes" == *" $size "* ]] || fail "the icon has no $size pixel image (sizes: $sizes)"
done

# The version resource's strings in UTF-16: each key on one line, its value on the next.
strings_of="$(wrestool -x --raw --type=version "$exe" | strings -e l -n 1)" ||
  fail "no version resource"
value() { awk -v key="$1" 'found { print; exit } $0 == key { found = 1 }' <<<"$strings_of"; }
expect() {
  local got
  got="$(value "$1")"
  [ "$got" = "$2" ] || fail "$1 is '$got', expected '$2'"
}
expect ProductName Cylindrica
expect CompanyName Velmoria
expect ProductVersion "$version"
expect FileVersion "$version"
[ -n "$(value FileDescription)" ] || fail "no FileDescription"
echo "PASS: $exe: icon ($sizes) and version resource ($version, $(value FileDescription))"
