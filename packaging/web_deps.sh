#!/usr/bin/env bash
# Builds the WebAssembly libraries the demo links for the browser, from Debian's own source
# packages, with Debian's emscripten, into DEPS/prefix (default build-web/deps/prefix):
#   SDL2 (static, no threads), libmpg123 (static, generic FPU decoder), stb_image (static).
# Emscripten's ports (-sUSE_SDL=2) are not used: they download, and Debian's cache is frozen.
# Skipped when the prefix already holds a build made by this same script.
# Needs root (or sudo) once, to add a deb-src entry derived from the machine's own apt sources.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${1:-$root/build-web/deps}"
prefix="$deps/prefix"
# The configure checks' recorded answers, which spare emcc a test program for each.
sdl2_checks="$root/packaging/web/sdl2_checks.cmake"
mpg123_answers="$root/packaging/web/mpg123_config.cache"
stamp="$prefix/.built-$(sha256sum "$0" "$root/packaging/debian_sources.sh" "$sdl2_checks" "$mpg123_answers" |
  sha256sum | cut -c1-16)"
[ -f "$stamp" ] && { echo "Web dependencies: already built in $prefix"; exit 0; }

# Debian's emscripten keeps its JavaScript modules there; its node does not look there itself.
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"

rm -rf "$deps/src" "$deps/build" "$prefix"
mkdir -p "$deps/build" "$prefix/lib/pkgconfig" "$prefix/include/stb"
source "$root/packaging/debian_sources.sh"
debian_sources web_deps "$deps" libsdl2 mpg123 libstb

started=$SECONDS
echo "Web dependencies: SDL2"
# Threads stay off: a page may use them only when it is served cross-origin isolated.
emcmake cmake -C "$sdl2_checks" -S "$deps/src/libsdl2" -B "$deps/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
  -DSDL_POWER=OFF -DSDL_RENDER=OFF >"$deps/build/sdl2.log" 2>&1
cmake --build "$deps/build/sdl2" -j"$jobs" --target install >>"$deps/build/sdl2.log" 2>&1
echo "Web dependencies: SDL2 took $((SECONDS - started)) s"

started=$SECONDS
echo "Web dependencies: libmpg123"
# config.sub refuses wasm32-unknown-emscripten; the generic host with emcc is what it accepts.
cp "$mpg123_answers" "$deps/build/mpg123_config.cache"
(cd "$deps/src/mpg123" &&
  emconfigure ./configure --cache-file="$deps/build/mpg123_config.cache" --host=wasm32-unknown-linux --prefix="$prefix" --with-cpu=generic_fpu \
    --disable-modules --with-audio=dummy --enable-static --disable-shared >"$deps/build/mpg123.log" 2>&1 &&
  emmake make -j"$jobs" >>"$deps/build/mpg123.log" 2>&1 && emmake make install >>"$deps/build/mpg123.log" 2>&1)
echo "Web dependencies: libmpg123 took $((SECONDS - started)) s"

started=$SECONDS
echo "Web dependencies: stb_image"
# Only stb_image: the demo decodes its caption images with it (the rest of stb is for the tools,
# and stb_dxt.c does not compile with emcc).
install -m 0644 "$deps/src/libstb/stb_image.h" "$prefix/include/stb"
printf '#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n' >"$deps/build/stb_image.c"
emcc -O2 -I"$prefix/include/stb" -c "$deps/build/stb_image.c" -o "$deps/build/stb_image.o"
emar rcs "$prefix/lib/libstb.a" "$deps/build/stb_image.o"
cat >"$prefix/lib/pkgconfig/stb.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include/stb

Name: stb
Description: stb_image, built for WebAssembly
Version: 0.0
Libs: -L\${libdir} -lstb
Cflags: -I\${includedir}
PC
echo "Web dependencies: stb_image took $((SECONDS - started)) s"

touch "$stamp"
echo "Web dependencies: built in $prefix"
