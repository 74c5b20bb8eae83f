#!/usr/bin/env bash
# The layers of the program and what each may include (docs/conventions.md):
#   math, platform  <-  geometry + gfx  <-  scenes  <-  show  <-  capture  <-  app
# A file includes from its own layer or from a layer below its own; math and platform, the two
# foundations, include nothing of each other (platform knows no other folder). SDL, libmpg123
# and the operating system's and the browser's headers (Windows, POSIX, PulseAudio, emscripten) are
# named only in platform/. The macros that tell the systems apart, _WIN32 and __EMSCRIPTEN__, are
# named only in the files of platform/ that docs/conventions.md lists, each with its reason, and
# every file listed there still names one.
# Prints every offence as file:line and fails when there is one.
#   tests/layer_check.sh [SOURCE_DIR]
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2

# The files of the conventions' table "Files of platform/ that name a system".
declare -A macroFiles=()
while IFS= read -r listed; do
  macroFiles[$listed]=1
done < <(awk '/^### Files of platform\/ that name a system/ { table = 1; next } /^#/ { table = 0 } table' \
           docs/conventions.md | sed -n 's/^| `\(platform\/[^`]*\)`.*/\1/p')

declare -A rank=([math]=0 [platform]=0 [geometry]=1 [gfx]=1 [scenes]=2 [show]=3 [capture]=4 [app]=5)
offences=0

for layer in "${!rank[@]}"; do
  while IFS= read -r file; do
    # Project includes: #include "folder/...".
    while IFS=: read -r line target; do
      folder="${target%%/*}"
      [ "$folder" = "$layer" ] && continue
      if [ -z "${rank[$folder]+set}" ]; then
        echo "$file:$line: includes \"$target\", which is in no layer"
      elif [ "${rank[$folder]}" -gt "${rank[$layer]}" ] || [ "${rank[$layer]}" -eq 0 ]; then
        echo "$file:$line: $layer/ includes \"$target\" from $folder/, a layer above or beside it"
      else
        continue
      fi
      offences=$((offences + 1))
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p;t;s/.*//p' "$file" |
             awk 'NF { print NR ":" $0 }')
    # SDL and libmpg123 belong to the platform layer.
    if [ "$layer" != platform ]; then
      while IFS= read -r hit; do
        echo "$file:${hit%%:*}: names SDL or libmpg123 outside platform/: ${hit#*:}"
        offences=$((offences + 1))
      done < <(grep -nE '<SDL|<mpg123|\bSDL_[A-Za-z]|\bmpg123_[a-z]' "$file")
      # So do the operating system's own headers: what differs between systems is platform/'s.
      while IFS= read -r hit; do
        echo "$file:${hit%%:*}: includes a system header outside platform/: ${hit#*:}"
        offences=$((offences + 1))
      done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(windows|unistd|dlfcn|spawn|fcntl|io|shellapi|psapi)\.h>|<sys/|<pulse/|<emscripten/' "$file")
    fi
    # What differs between systems lives in NAME_posix, _windows, _desktop and _web files.
    while IFS= read -r hit; do
      [ "$layer" = platform ] && [ -n "${macroFiles[$file]+set}" ] && continue
      echo "$file:${hit%%:*}: names a system's macro outside the files docs/conventions.md lists: ${hit#*:}"
      offences=$((offences + 1))
    done < <(grep -nwE '_WIN32|__EMSCRIPTEN__' "$file")
  done < <(find "$layer" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
done
for file in "${!macroFiles[@]}"; do
  if ! grep -qwE '_WIN32|__EMSCRIPTEN__' "$file" 2>/dev/null; then
    echo "docs/conventions.md: $file is listed as naming a system's macro but does not: drop its row"
    offences=$((offences + 1))
  fi
done

if [ "$offences" -gt 0 ]; then
  echo "layer check: $offences offence(s)"
  exit 1
fi
echo "layer check: every include runs down the layers; SDL, libmpg123, system headers and the systems' macros only in platform/"
