#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to the running demo or the passing test suite:
#   ./build.sh play [options]   install what is missing, build, play the demo from data/
#   ./build.sh test             install what is missing, build with GCC and with Clang, run every
#                               test, then the unit tests again under AddressSanitizer and
#                               UndefinedBehaviorSanitizer
#   ./build.sh bench            install what is missing, build, run the benchmark
#   ./build.sh fuzz [SECONDS]   install what is missing, build the libFuzzer harnesses with Clang
#                               in build-fuzz, run each for SECONDS (default 600) and merge new
#                               finds into tests/fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")"

build_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libmpg123-dev libglew-dev
  libstb-dev libgl1-mesa-dri libegl-mesa0 libmp3lame-dev fonts-dejavu-core libpulse-dev)
test_packages=(libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils ffmpeg glslang-tools sox
  imagemagick libbenchmark-dev valgrind clang pulseaudio pulseaudio-utils libpulse-dev parallel
  openssh-server openssh-client rsync)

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

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build build -j"$(nproc)"
}

# The whole tree once more with Clang in build-clang, built but not run: a warning from either
# compiler fails the run.
clang_build() {
  cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_WERROR=ON \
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
fuzz_harnesses=(caption_fuzz mp3_fuzz shader_fuzz command_line_fuzz)
fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_FUZZ=ON -DDEMO_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  cmake --build build-fuzz -j"$(nproc)" --target "${fuzz_harnesses[@]}"
  tests/fuzz/run_fuzzers.sh build-fuzz "${1:-600}"
}

mode="${1:-}"
[ $# -gt 0 ] && shift
case "$mode" in
  play)
    install_missing "${build_packages[@]}"
    build
    cd data && exec ../build/demo "$@"
    ;;
  test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build -DDEMO_WERROR=ON
    clang_build
    ctest --test-dir build --output-on-failure -j2 --timeout 600 -LE long
    sanitized_unit_tests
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
    echo "usage: ./build.sh play [--res W H] | test | bench | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
