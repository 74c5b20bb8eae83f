#!/usr/bin/env bash
# The Debian package as a user gets it: checked by lintian, desktop-file-validate and appstreamcli
# (an error from any fails the test), installed with apt-get (pulling its dependencies), then
#   cylindrica --version prints the package's version;
#   a capture of two frames from an empty folder finds the installed data;
#   the desktop entry's Exec, found on a login PATH, runs (with --version appended);
#   man -l renders the manual page with its options, keys, files and exit codes;
# and apt-get purge leaves none of the package's files and folders behind. The package is purged
# on every way out, also when a check fails. Needs root or sudo; changes the machine's packages.
#   tests/packaging/deb_install.sh DEB
set -euo pipefail
deb="$(readlink -f "${1:?usage: tests/packaging/deb_install.sh DEB}")"
[ -f "$deb" ] || { echo "FAIL: no package at $1" >&2; exit 1; }
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt() { DEBIAN_FRONTEND=noninteractive $sudo apt-get "$@" -y -qq >"$WORK/apt.log" 2>&1 ||
  fail "apt-get $1: $(tail -5 "$WORK/apt.log")"; }
WORK="$(mktemp -d)"
installed=0
purge() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq cylindrica >/dev/null 2>&1 || true; }
cleanup() { [ "$installed" = 0 ] || purge; rm -rf "$WORK"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version="$(dpkg-deb -f "$deb" Version)"
version="${version%-*}"

# The package's own checks, before it is installed. lintian as root says so on standard error.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$WORK/lintian.txt" 2>&1 ||
  fail "lintian: $(grep -v 'root privileges' "$WORK/lintian.txt")"
grep -v 'root privileges' "$WORK/lintian.txt" | sed 's/^/lintian: /' || true
mkdir "$WORK/unpacked"
dpkg-deb -x "$deb" "$WORK/unpacked"
desktop-file-validate "$WORK/unpacked/usr/share/applications/cylindrica.desktop" ||
  fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net "$WORK"/unpacked/usr/share/metainfo/*.metainfo.xml >"$WORK/as.txt" 2>&1 ||
  fail "appstreamcli validate: $(cat "$WORK/as.txt")"

dpkg-query -W cylindrica >/dev/null 2>&1 && purge
installed=1
apt install "$deb"
dpkg-query -W -f='${Status}' cylindrica | grep -q "ok installed" || fail "cylindrica is not installed"
dpkg -L cylindrica | sort >"$WORK/files.txt"

# The version.
out="$(/usr/games/cylindrica --version)" || fail "cylindrica --version failed"
[[ "$out" == "Cylindrica $version "* || "$out" == "Cylindrica $version" ]] ||
  fail "cylindrica --version printed '$out', expected Cylindrica $version"

# Two frames captured from an empty folder, with no display: the data is the installed one.
mkdir "$WORK/run"
(cd "$WORK/run" && env -u DISPLAY -u WAYLAND_DISPLAY /usr/games/cylindrica --capture x.png \
  --res 64 36 --fps 1 --start 0 --end 2.6 --renderers 1 >"$WORK/capture.out" 2>"$WORK/capture.err") ||
  fail "capture from $WORK/run failed: $(tail -5 "$WORK/capture.err")"
grep -qx "data: using /usr/share/games/cylindrica" "$WORK/capture.err" ||
  fail "the capture did not use /usr/share/games/cylindrica: $(head -3 "$WORK/capture.err")"
for frame in x_00000.png x_00001.png; do
  [ -s "$WORK/run/$frame" ] || fail "the capture wrote no $frame: $(ls "$WORK/run")"
done

# The desktop entry's command line, as a menu starts it (a login PATH holds /usr/games), with
# --version appended so that it ends by itself.
exec_line="$(sed -n 's/^Exec=//p' /usr/share/applications/cylindrica.desktop)"
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
# shellcheck disable=SC2086  # the Exec line is split into words as the menu splits it
out="$(env PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games $exec_line --version)" ||
  fail "the desktop entry's Exec ($exec_line --version) failed"
[[ "$out" == "Cylindrica $version"* ]] || fail "the desktop entry's Exec printed '$out'"

# The manual page renders with its sections.
MANWIDTH=80 man -l /usr/share/man/man6/cylindrica.6.gz >"$WORK/man.txt" 2>"$WORK/man.err" ||
  fail "man -l failed: $(cat "$WORK/man.err")"
for text in NAME SYNOPSIS --capture --windowed Escape FILES /usr/share/games/cylindrica "EXIT STATUS"; do
  grep -q -- "$text" "$WORK/man.txt" || fail "the manual page has no '$text'"
done

# Purged: nothing of the package is left. Folders other packages share (/usr/share/icons/...)
# may stay; a folder of the package's own name may not.
apt purge cylindrica
installed=0
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    [[ "$path" != *cylindrica* ]] || fail "purge left the folder $path"
  else
    fail "purge left $path"
  fi
done <"$WORK/files.txt"
echo "PASS: $(basename "$deb"): lintian, desktop-file-validate, appstreamcli; installed, version, capture, desktop Exec, man page; purged clean"
