#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to the running demo or the passing test suite:
#   ./build.sh play [options]   install what is missing, build the program (only), play the demo
#                               from data/
#   ./build.sh test             install what is missing, build with GCC (Release) and with Clang
#                               (Debug), run every test on the GCC build, then the unit tests
#                               again under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./build.sh bench            install what is missing, build, run the benchmark
#   ./build.sh fuzz [SECONDS]   install what is missing, build the libFuzzer harnesses with Clang
#                               in build-fuzz, run each for SECONDS (default 600) and merge new
#                               finds into tests/fuzz/corpus
#   ./build.sh windows          install what is missing, build the Windows libraries from Debian's
#                               sources (once), cross-build the program and its unit tests with
#                               mingw-w64 in build-windows, make dist/Cylindrica-VERSION-win64.zip
#   ./build.sh web              install what is missing, build the WebAssembly libraries from
#                               Debian's sources (once), the program for the browser with
#                               emscripten in build-web and its page, make
#                               dist/Cylindrica-VERSION-web.zip
#   ./build.sh release          the Debian package and the three archives in dist/ (the .deb, the
#                               Linux .tar.gz, the Windows .zip and the web .zip) and their
#                               SHA-256 sums in dist/SHA256SUMS
# The test run includes the Debian package, built, checked, installed, used and purged
# (tests/packaging/deb_install.sh, as root or through sudo: it changes the machine's packages
# and puts them back), and the Windows job: the cross-build, its unit tests under Wine on Xvfb,
# demo.exe's icon and version resource (tests/packaging/exe_resources.sh), and the zip played
# and captured under Wine (tests/windows/wine_e2e.sh); and the web job: the web zip's page in
# Debian's chromium, headless, and in its firefox-esr on Xvfb (tests/web/run.sh).
set -euo pipefail
cd "$(dirname "$0")"

build_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libmpg123-dev libglew-dev
  libstb-dev zlib1g-dev libgl1-mesa-dri libegl-mesa0 libmp3lame-dev fonts-dejavu-core libpulse-dev)
test_packages=(libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils ffmpeg glslang-tools sox
  imagemagick libbenchmark-dev valgrind clang pulseaudio pulseaudio-utils libpulse-dev parallel
  openssh-server openssh-client rsync)
# The Debian package: its dependencies, manual page and checks (packaging/deb.sh and
# tests/packaging/deb_install.sh).
package_packages=(dpkg-dev help2man lintian desktop-file-utils appstream man-db)
# The Windows build: the cross compiler, what unpacks Debian's source packages and builds them,
# the zip, Wine (the README's --help text; the tests) and icoutils (the resource check).
windows_packages=(g++-mingw-w64-x86-64-posix cmake ninja-build pkg-config make dpkg-dev xz-utils bzip2
  zip unzip wine64 wine icoutils)

# The web build: Debian's emscripten, what unpacks and builds Debian's source packages and makes
# the zip; its tests: chromium, firefox-esr with the X server it draws WebGL in (xvfb, xauth), and
# node with npm for puppeteer-core (npm comes with the machine's node where that is not Debian's
# own).
web_packages=(emscripten cmake ninja-build pkg-config make dpkg-dev xz-utils bzip2 zip unzip chromium
  firefox-esr xvfb xauth nodejs)

install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The build a user makes: Release. The tests run on it, so that a warning GCC gives only when it
# optimises fails the test run, and the golden frames are checked in the build that is shipped.
configure() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
}
build() {
  configure "$@"
  cmake --build build -j"$(nproc)"
}

# The program of the release archives and the Debian package in build-release: Release (the
# pictures are the golden frames' to the bit), installed in Debian's layout for games. The
# archives' program finds the data beside it wherever they are unpacked.
release_build() {
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games -DDEMO_DATA_INSTALL_DIR=share/games/cylindrica \
    -DDEMO_PROGRAM_NAME=cylindrica "$@"
  cmake --build build-release -j"$(nproc)" --target demo
}

# The Debian package made from build-release and tested on this machine.
package_tests() {
  release_build -DDEMO_WERROR=ON
  local deb
  deb="$(packaging/deb.sh build-release)"
  bash tests/packaging/deb_install.sh "$deb"
}

# The whole tree once more with Clang in Debug in build-clang, built but not run: a warning from
# either compiler, optimising or not, fails the run.
clang_build() {
  cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEMO_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  cmake --build build-clang -j"$(nproc)"
}

# The unit tests once more, built with -DDEMO_SANITIZE=ON in build-asan: any AddressSanitizer,
# LeakSanitizer or UndefinedBehaviorSanitizer report fails the run. The end-to-end scripts and
# the long run stay with the plain build. tests/lsan_keep_loaded.c keeps the GL driver mapped
# until the leak check at exit, so that what the driver still holds counts as reachable and
# tests/lsan.supp names only third-party libraries. A small quarantine of freed blocks (8 MB, not
# 256) keeps the tests that watch resident memory meaningful.
sanitized_unit_tests() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_SANITIZE=ON -DDEMO_WERROR=ON
  cmake --build build-asan -j"$(nproc)"
  cc -shared -fPIC -O2 -o build-asan/lsan_keep_loaded.so tests/lsan_keep_loaded.c
  LD_PRELOAD="$(cc -print-file-name=libasan.so):$PWD/build-asan/lsan_keep_loaded.so" \
  ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=8 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j2 --timeout 900 -LE 'e2e|long'
}

# The harnesses of tests/fuzz as libFuzzer binaries (Clang 14's libFuzzer is in
# libclang-rt-14-dev), each run in turn on a copy of its corpus (tests/fuzz/run_fuzzers.sh).
fuzz_harnesses=(caption_fuzz mp3_fuzz shader_fuzz command_line_fuzz show_file_fuzz sync_stream_fuzz)
fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_FUZZ=ON -DDEMO_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  cmake --build build-fuzz -j"$(nproc)" --target "${fuzz_harnesses[@]}"
  tests/fuzz/run_fuzzers.sh build-fuzz "${1:-600}"
}

# The Windows libraries (packaging/windows_deps.sh, skipped once built) and the cross-build.
windows_build() {
  packaging/windows_deps.sh "$PWD/build-windows/deps"
  cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/packaging/mingw-w64-x86_64.cmake" \
    -DDEMO_WINDOWS_PREFIX="$PWD/build-windows/deps/prefix" "$@"
  cmake --build build-windows -j"$(nproc)"
}

# The WebAssembly libraries (packaging/web_deps.sh, skipped once built) and the program for the
# browser. Debian's emscripten keeps its JavaScript modules in /usr/share/nodejs.
web_build() {
  packaging/web_deps.sh "$PWD/build-web/deps"
  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DDEMO_WEB_PREFIX="$PWD/build-web/deps/prefix" "$@"
  NODE_PATH=/usr/share/nodejs cmake --build build-web -j"$(nproc)" --target web_page
  packaging/package.sh web build-web
}

# The web job of the test run: the web zip's page in Debian's chromium, headless, and in its
# firefox-esr on Xvfb, against the native program of build/ (tests/web/run.sh); the stills side
# by side and the figures in build-web/page-tests.
web_tests() {
  local started=$SECONDS
  web_build -DDEMO_WERROR=ON
  command -v npm >/dev/null || install_missing npm
  tests/web/run.sh "dist/Cylindrica-$(cat build-web/version.txt)-web.zip" build/demo build-web/page-tests
  echo "Web job: $((SECONDS - started)) s"
}

# The Windows job of the test run: the unit tests under Wine on an Xvfb display of their own with
# a fresh Wine prefix, then the zip under Wine beside the Linux build (build/).
windows_tests() {
  local started=$SECONDS
  windows_build -DDEMO_WERROR=ON
  packaging/package.sh windows build-windows
  local prefix
  prefix="$(mktemp -d)"
  # Xvfb takes a free display number itself and writes it once it answers.
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$prefix.display" >/dev/null 2>&1 &
  local xvfb=$!
  until [ -s "$prefix.display" ] || ! kill -0 "$xvfb" 2>/dev/null; do sleep 0.1; done
  local display=":$(cat "$prefix.display")"
  local status=0
  # The prefix is made on the display too: its desktop process, which outlives wineboot, would
  # otherwise have no window system for the tests' windows.
  DISPLAY="$display" WINEPREFIX="$prefix" WINEDEBUG=-all wineboot -i >/dev/null 2>&1 || status=$?
  [ "$status" = 0 ] && DISPLAY="$display" WINEPREFIX="$prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="winealsa.drv,winepulse.drv=d;winemenubuilder.exe=d" \
    ctest --test-dir build-windows --output-on-failure -j2 --timeout 300 || status=$?
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$prefix" "$prefix.display"
  [ "$status" = 0 ] || return "$status"
  bash tests/packaging/exe_resources.sh build-windows/bin/demo.exe "$(cat build-windows/version.txt)"
  bash tests/windows/wine_e2e.sh dist/Cylindrica-*-win64.zip build-windows build .
  echo "Windows job: $((SECONDS - started)) s"
}

mode="${1:-}"
[ $# -gt 0 ] && shift
case "$mode" in
  play)
    install_missing "${build_packages[@]}"
    configure
    cmake --build build -j"$(nproc)" --target demo
    cd data && exec ../build/demo "$@"
    ;;
  test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build -DDEMO_WERROR=ON
    clang_build
    ctest --test-dir build --output-on-failure -j2 --timeout 600 -LE long
    install_missing "${package_packages[@]}"
    package_tests
    sanitized_unit_tests
    install_missing "${web_packages[@]}"
    web_tests
    install_missing "${windows_packages[@]}"
    windows_tests
    ;;
  windows)
    install_missing "${windows_packages[@]}"
    windows_build
    packaging/package.sh windows build-windows
    ;;
  web)
    install_missing "${web_packages[@]}"
    web_build
    ;;
  release)
    install_missing "${build_packages[@]}" "${package_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}"
    release_build
    packaging/package.sh linux build-release
    packaging/deb.sh build-release
    windows_build
    packaging/package.sh windows build-windows
    web_build
    packaging/package.sh sums
    ;;
  bench)
    install_missing "${build_packages[@]}" "${test_packages[@]}" valgrind
    build -DDEMO_WERROR=ON
    ./build/bench/demo_bench "$@"
    ;;
  fuzz)
    install_missing "${build_packages[@]}" "${test_packages[@]}" libclang-rt-14-dev
    fuzz "$@"
    ;;
  *)
    echo "usage: ./build.sh play [--res W H] | test | bench | fuzz [SECONDS] | windows | web | release" >&2
    exit 2
    ;;
esac
