#!/usr/bin/env bash
# Builds the Windows x64 libraries the demo and its tests link, from Debian's own source packages,
# with Debian's mingw-w64 compiler, into PREFIX (default build-windows/deps/prefix):
#   SDL2 (DLL), GLEW (DLL), libmpg123 (DLL), stb (static), GoogleTest/GoogleMock (static).
# Skipped when PREFIX already holds a build made by this same script.
# Needs root (or sudo) once, to add a deb-src entry derived from the machine's own apt sources.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${1:-$root/build-windows/deps}"
prefix="$deps/prefix"
stamp="$prefix/.built-$(sha256sum "$0" "$root/packaging/debian_sources.sh" "$root/packaging/mingw-w64-x86_64.cmake" | sha256sum | cut -c1-16)"
[ -f "$stamp" ] && { echo "Windows dependencies: already built in $prefix"; exit 0; }

host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix
jobs="$(nproc)"

rm -rf "$deps/src" "$deps/build" "$prefix"
mkdir -p "$deps/build" "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/bin"
source "$root/packaging/debian_sources.sh"
debian_sources windows_deps "$deps" libsdl2 glew mpg123 libstb

toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/packaging/mingw-w64-x86_64.cmake" -DDEMO_WINDOWS_PREFIX="$prefix"
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -G Ninja)

echo "Windows dependencies: SDL2"
cmake -S "$deps/src/libsdl2" -B "$deps/build/sdl2" "${toolchain[@]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF \
  -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
  -DSDL_RENDER=OFF >"$deps/build/sdl2.log"
cmake --build "$deps/build/sdl2" -j"$jobs" --target install >>"$deps/build/sdl2.log"

echo "Windows dependencies: GLEW"
# GLEW's pkg-config file asks for glu; on Windows that is the system's glu32.
cat >"$prefix/lib/pkgconfig/glu.pc" <<PC
Name: glu
Description: Windows GLU
Version: 1.3
Libs: -lglu32 -lopengl32
PC
cmake -S "$deps/src/glew/build/cmake" -B "$deps/build/glew" "${toolchain[@]}" -DBUILD_UTILS=OFF \
  >"$deps/build/glew.log"
cmake --build "$deps/build/glew" -j"$jobs" --target install >>"$deps/build/glew.log"
rm -f "$prefix"/lib/libglew32.a   # the DLL's import library only

echo "Windows dependencies: libmpg123"
(cd "$deps/src/mpg123" &&
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" ./configure --host=$host CC=$cc --prefix="$prefix" \
    --with-audio=win32 --disable-modules \
    --enable-shared --disable-static >"$deps/build/mpg123.log" &&
  make -j"$jobs" >>"$deps/build/mpg123.log" && make install >>"$deps/build/mpg123.log")

echo "Windows dependencies: stb"
(cd "$deps/src/libstb" &&
  make CC=$cc AR=$host-ar MULTIARCH= PREFIX="$prefix" CFLAGS="-O2" libstb.a stb.pc >"$deps/build/stb.log" 2>&1 &&
  install -d "$prefix/include/stb" && install -m 0644 ./*.h "$prefix/include/stb" &&
  install -m 0644 libstb.a "$prefix/lib" &&
  sed -e "s|^libdir=.*|libdir=$prefix/lib|" stb.pc >"$prefix/lib/pkgconfig/stb.pc")

echo "Windows dependencies: GoogleTest"
cmake -S /usr/src/googletest -B "$deps/build/googletest" "${toolchain[@]}" -DBUILD_GMOCK=ON \
  -Dgtest_disable_pthreads=OFF >"$deps/build/googletest.log"
cmake --build "$deps/build/googletest" -j"$jobs" --target install >>"$deps/build/googletest.log"

touch "$stamp"
echo "Windows dependencies: built in $prefix"
