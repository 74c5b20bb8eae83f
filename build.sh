#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to the running demo or the passing test suite:
#   ./build.sh play [options]   install what is missing, build, play the demo from data/
#   ./build.sh test             install what is missing, build, run every test
#   ./build.sh bench            install what is missing, build, run the benchmark
set -euo pipefail
cd "$(dirname "$0")"

build_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libmpg123-dev libglew-dev
  libstb-dev libgl1-mesa-dri libegl-mesa0 libmp3lame-dev fonts-dejavu-core)
test_packages=(libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils ffmpeg glslang-tools sox
  imagemagick libbenchmark-dev valgrind)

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
    build
    ctest --test-dir build --output-on-failure -j2 --timeout 600
    ;;
  bench)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build
    ./build/bench/demo_bench "$@"
    ;;
  *)
    echo "usage: ./build.sh play [--res W H] | test | bench" >&2
    exit 2
    ;;
esac
