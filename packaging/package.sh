#!/usr/bin/env bash
# Release archives from a finished build, into dist/:
#   packaging/package.sh windows BUILD   Cylindrica-VERSION-win64.zip from a Windows build
#   packaging/package.sh linux BUILD     Cylindrica-VERSION-linux-x86_64.tar.gz from a Linux build
#   packaging/package.sh web BUILD       Cylindrica-VERSION-web.zip from a web build (the page's folder,
#                                        index.html at the zip's root, as static hosts want it)
#   packaging/package.sh sums            dist/SHA256SUMS of every archive and package there
# VERSION is the CMake project's (the build writes it to BUILD/version.txt). Each desktop archive
# holds one folder, Cylindrica-VERSION-SYSTEM, with the program, its data/ folder beside it (where
# the program finds it from any current directory), a README and the release notes
# (Cylindrica.nfo and file_id.diz, packaging/nfo.sh); the Linux one also the desktop entry and the
# 256-pixel icon; the web one holds the page's folder at its root, with the same README and notes.
# The Debian package is packaging/deb.sh's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dist="$root/dist"
mode="${1:-}"

staging() {  # staging BUILD SYSTEM: prints a fresh staging folder for the archive's top folder
  local version
  version="$(cat "$1/version.txt")"
  local name="Cylindrica-$version-$2"
  local stage="$1/package/$name"
  rm -rf "$1/package"
  mkdir -p "$stage"
  cp -r "$root/data" "$stage/data"
  echo "$stage"
}

release_notes() {  # release_notes FOLDER [crlf]: Cylindrica.nfo and file_id.diz into FOLDER
  "$root/packaging/nfo.sh" "$1"
  if [ "${2:-}" = crlf ]; then sed -i 's/\r*$/\r/' "$1/Cylindrica.nfo" "$1/file_id.diz"; fi
}

# zipped STAGE [flat]: dist/NAME.zip of the staging folder NAME, whose path it prints; with flat,
# of what the folder holds, at the zip's root.
zipped() {
  local archive
  archive="$dist/$(basename "$1").zip"
  mkdir -p "$dist"
  rm -f "$archive"
  if [ "${2:-}" = flat ]; then
    (cd "$1" && zip -qr -X "$archive" .)
  else
    (cd "$(dirname "$1")" && zip -qr -X "$archive" "$(basename "$1")")
  fi
  echo "$archive"
}

windows() {
  local build="$1"
  local stage prefix
  stage="$(staging "$build" win64)"
  prefix="$build/deps/prefix"
  x86_64-w64-mingw32-strip -o "$stage/demo.exe" "$build/bin/demo.exe"
  for dll in SDL2.dll glew32.dll libmpg123-0.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    x86_64-w64-mingw32-strip -o "$stage/$dll" "$build/bin/$dll"
  done
  mkdir -p "$stage/licenses"
  cp "$root/LICENSE" "$stage/licenses/Cylindrica.txt"
  cp "$build/deps/src/libsdl2/LICENSE.txt" "$stage/licenses/SDL2.txt"
  cp "$build/deps/src/glew/LICENSE.txt" "$stage/licenses/GLEW.txt"
  cp "$build/deps/src/mpg123/COPYING" "$stage/licenses/mpg123.txt"
  cp "$build/deps/src/libstb/LICENSE" "$stage/licenses/stb.txt"
  cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright "$stage/licenses/GCC-runtime.txt"
  cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/winpthreads.txt"
  # The README with the program's own --help text; Windows line ends throughout.
  WINEDEBUG=-all wine "$build/bin/demo.exe" --help | tr -d '\r' | sed 's/^/  /' >"$build/package/help.txt"
  sed -e "s/@VERSION@/$(cat "$build/version.txt")/" "$root/packaging/README.txt.in" |
    awk -v help="$build/package/help.txt" '/^@HELP@$/ { while ((getline line < help) > 0) print line; next } { print }' |
    sed 's/$/\r/' >"$stage/README.txt"
  release_notes "$stage" crlf
  for f in "$stage"/licenses/*.txt; do sed -i 's/\r*$/\r/' "$f"; done
  zipped "$stage"
}

linux() {
  local build="$1"
  local stage
  stage="$(staging "$build" linux-x86_64)"
  strip -o "$stage/demo" "$build/demo"
  cp "$root/LICENSE" "$stage/LICENSE"
  cat >"$stage/cylindrica" <<'SH'
#!/bin/sh
# Plays the demo from wherever this folder is, also through a symbolic link to this file.
here="$(dirname "$(readlink -f "$0")")"
exec "$here/demo" "$@"
SH
  chmod +x "$stage/cylindrica"
  cp "$root/packaging/linux/cylindrica.desktop" "$stage/cylindrica.desktop"
  cp "$root/packaging/icons/hicolor/256x256/apps/cylindrica.png" "$stage/cylindrica.png"
  {
    echo "Cylindrica $(cat "$build/version.txt") for Linux (x86-64)"
    echo
    echo "Run ./cylindrica (or a link to it from anywhere on your PATH). It needs OpenGL 3.3 and"
    echo "these libraries, on Debian 12 or Ubuntu 22.04 and later:"
    echo "  sudo apt-get install libsdl2-2.0-0 libglew2.2 libmpg123-0 libstb0 libpulse0"
    echo
    echo "To find it in your desktop's menu (~/.local/bin is on your PATH from your next login):"
    echo "  mkdir -p ~/.local/bin ~/.local/share/applications ~/.local/share/icons/hicolor/256x256/apps"
    echo "  ln -sf \"\$PWD/cylindrica\" ~/.local/bin/ && cp cylindrica.desktop ~/.local/share/applications/"
    echo "  cp cylindrica.png ~/.local/share/icons/hicolor/256x256/apps/"
    echo
    echo "Options (./cylindrica --help prints them too):"
    "$stage/demo" --help | sed 's/^/  /'
  } >"$stage/README.txt"
  release_notes "$stage"
  local archive
  archive="$dist/$(basename "$stage").tar.gz"
  mkdir -p "$dist"
  tar -C "$(dirname "$stage")" --owner=0 --group=0 -czf "$archive" "$(basename "$stage")"
  echo "$archive"
}

# The page's folder (BUILD/web, from the target web_page; its data are scripts of their own) with
# the licenses of what the program links and a README on hosting it, at the zip's root.
web() {
  local build="$1"
  local version stage
  version="$(cat "$build/version.txt")"
  stage="$(staging "$build" web)"
  rm -r "$stage/data"
  cp -r "$build/web/." "$stage/"
  mkdir -p "$stage/licenses"
  cp "$root/LICENSE" "$stage/licenses/Cylindrica.txt"
  cp "$build/deps/src/libsdl2/LICENSE.txt" "$stage/licenses/SDL2.txt"
  cp "$build/deps/src/mpg123/COPYING" "$stage/licenses/mpg123.txt"
  cp "$build/deps/src/libstb/LICENSE" "$stage/licenses/stb.txt"
  {
    echo "Cylindrica $version for the browser (WebAssembly and WebGL 2)"
    echo
    echo "From the disk: unzip it anywhere and double-click index.html. Chromium-based browsers"
    echo "(Chrome, Edge, Opera, Brave) and Firefox play it from there: no web server needed."
    echo
    echo "On a web host: upload everything in this zip, as it is, to any static host (index.html"
    echo "at the top, beside demo.js, demo.wasm and the data folder) and open its address. Nothing needs special"
    echo "headers. On itch.io: a new HTML project, upload this zip unchanged as the game's file,"
    echo "tick \"This file will be played in the browser\"; 1280x720 suits the embed, with the"
    echo "fullscreen button on."
    echo
    echo "The address takes the program's options: ?start=BEAT, res=WxH (the size of the pictures;"
    echo "default the largest 16:9 the window holds, at most 1920x1080) and beat=BEAT (that beat"
    echo "drawn once, no sound)."
    echo "Click, tap or press a key to start the music. The controls show on a mouse move, a tap or"
    echo "a key: pause (K or Space), the seek bar, mute (M, remembered), a link to this moment and"
    echo "fullscreen (F). The arrow keys seek as in the desktop program."
  } >"$stage/README.txt"
  release_notes "$stage"
  zipped "$stage" flat
}

sums() {
  (cd "$dist" && sha256sum -- *.deb *.zip *.tar.gz 2>/dev/null >SHA256SUMS) || true
  cat "$dist/SHA256SUMS"
}

case "$mode" in
  windows) windows "$2" ;;
  linux) linux "$2" ;;
  web) web "$2" ;;
  sums) sums ;;
  *) echo "usage: packaging/package.sh windows BUILD | linux BUILD | web BUILD | sums" >&2; exit 2 ;;
esac
