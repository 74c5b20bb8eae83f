#!/usr/bin/env bash
# The Debian package dist/cylindrica_VERSION-1_amd64.deb from a finished Linux build:
#   packaging/deb.sh BUILD
# BUILD is configured for Debian's layout of games (build.sh's release_build does it):
#   -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games
#   -DDEMO_DATA_INSTALL_DIR=share/games/cylindrica -DDEMO_PROGRAM_NAME=cylindrica
# The package holds /usr/games/cylindrica (stripped), its data in /usr/share/games/cylindrica,
# the desktop entry, the hicolor icons, the AppStream metainfo, the manual page cylindrica.6
# made by help2man from the program's own --help and --version, the copyright and a changelog.
# Depends comes from dpkg-shlibdeps on the program. DEB_MAINTAINER overrides the Maintainer field.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dist="$root/dist"
build="$(cd "${1:?usage: packaging/deb.sh BUILD}" && pwd)"
cache="$build/CMakeCache.txt"
[ -f "$cache" ] || { echo "deb: $build is not a CMake build folder" >&2; exit 1; }
for setting in CMAKE_INSTALL_PREFIX:PATH=/usr CMAKE_INSTALL_BINDIR:PATH=games \
  DEMO_DATA_INSTALL_DIR:STRING=share/games/cylindrica DEMO_PROGRAM_NAME:STRING=cylindrica; do
  grep -qx "$setting" "$cache" ||
    { echo "deb: $build is not configured with $setting (see packaging/deb.sh)" >&2; exit 1; }
done
version="$(cat "$build/version.txt")"
fact() { sed -n "s/^$1: //p" "$root/packaging/release.txt" | head -n 1; }  # packaging/release.txt's
maintainer="${DEB_MAINTAINER:-$(fact group) <$(fact contact)>}"
work="$build/deb"
stage="$work/debian/cylindrica"  # where dpkg-shlibdeps expects a package's files
rm -rf "$work"
mkdir -p "$stage"
umask 022

DESTDIR="$stage" cmake --install "$build" >"$work/install.log"
program="$stage/usr/games/cylindrica"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program"

share="$stage/usr/share"
install -Dm644 "$root/packaging/linux/cylindrica.desktop" "$share/applications/cylindrica.desktop"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$(fact date)/" -e "s/@GROUP@/$(fact group)/" \
  "$root/packaging/linux/org.velmoria.cylindrica.metainfo.xml" >"$work/metainfo.xml"
install -Dm644 "$work/metainfo.xml" "$share/metainfo/org.velmoria.cylindrica.metainfo.xml"
(cd "$root/packaging/icons" && find hicolor -name '*.png') | while read -r icon; do
  install -Dm644 "$root/packaging/icons/$icon" "$share/icons/$icon"
done
mkdir -p "$share/man/man6"
# The page's and the changelog's date: the last commit's, so that one commit makes one package.
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}"
export SOURCE_DATE_EPOCH
help2man -s 6 -N --no-discard-stderr -i "$root/packaging/debian/cylindrica.h2m" \
  -o "$work/cylindrica.6" "$program"
gzip -9n <"$work/cylindrica.6" >"$share/man/man6/cylindrica.6.gz"
install -Dm644 "$root/packaging/debian/copyright" "$share/doc/cylindrica/copyright"
{
  echo "cylindrica ($version-1) unstable; urgency=medium"
  echo
  echo "  * Release $version."
  echo
  echo " -- $maintainer  $(date -R -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9n >"$work/changelog.Debian.gz"
install -m644 "$work/changelog.Debian.gz" "$share/doc/cylindrica/changelog.Debian.gz"
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$program"

# dpkg-shlibdeps reads the package names from debian/control and knows the package's root by
# its DEBIAN folder.
mkdir -p "$stage/DEBIAN"
printf 'Source: cylindrica\n\nPackage: cylindrica\nArchitecture: amd64\n' >"$work/debian/control"
# A minimum version with a binNMU suffix (2.2.0-4+b1: Debian's rebuild of 2.2.0-4, the same
# ABI) is relaxed to the version it rebuilt, which Ubuntu's rebuilds (2.2.0-4build1) satisfy.
depends="$(cd "$work" && dpkg-shlibdeps -O -edebian/cylindrica/usr/games/cylindrica |
  sed -n 's/^shlibs:Depends=//p' | sed -E 's/\+b[0-9]+\)/)/g')"
[ -n "$depends" ] || { echo "deb: dpkg-shlibdeps found no dependency of $program" >&2; exit 1; }

(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) \
  >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/md5sums"
size="$(du -sk --exclude=DEBIAN "$stage" | cut -f1)"
sed -e "s/@VERSION@/$version/" -e "s/@SIZE@/$size/" -e "s|@DEPENDS@|$depends|" \
  -e "s|@MAINTAINER@|$maintainer|" "$root/packaging/debian/control.in" >"$stage/DEBIAN/control"
chmod 644 "$stage/DEBIAN/control"

mkdir -p "$dist"
deb="$dist/cylindrica_${version}-1_amd64.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
