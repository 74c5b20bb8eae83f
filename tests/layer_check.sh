#!/usr/bin/env bash
# The layers of the program and what each may include (docs/conventions.md):
#   math, os, web  <-  window, sound  <-  host  <-  geometry + gfx  <-  scenes  <-  show  <-  capture  <-  app
# A file includes from its own folder or from a layer below its own; the lowest folders include
# nothing of each other. SDL, libmpg123 and the operating system's and the browser's headers
# (Windows, POSIX, PulseAudio, emscripten) are named only in the bottom floor (os, web, window,
# sound, host). The macros that tell the systems apart, _WIN32 and __EMSCRIPTEN__, are named
# only in the files of the bottom floor that docs/conventions.md lists, each with its reason,
# and every file listed there still names one. Inside every folder no include runs in a circle:
# taking a source and its header as one file, no file reaches itself through its includes.
# Prints every offence as file:line and fails when there is one.
#   tests/layer_check.sh [SOURCE_DIR]
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2

# The files of the conventions' table "Files of the bottom floor that name a system".
declare -A macroFiles=()
while IFS= read -r listed; do
  macroFiles[$listed]=1
done < <(awk '/^### Files of the bottom floor that name a system/ { table = 1; next } /^#/ { table = 0 } table' \
           docs/conventions.md | sed -n 's/^| `\([a-z]*\/[^`]*\)`.*/\1/p')

declare -A rank=([math]=0 [os]=0 [web]=0 [window]=1 [sound]=1 [host]=2 [geometry]=3 [gfx]=3 [scenes]=4
                 [show]=5 [capture]=6 [app]=7)
declare -A floor=([os]=1 [web]=1 [window]=1 [sound]=1 [host]=1)
offences=0

for layer in "${!rank[@]}"; do
  while IFS= read -r file; do
    # Project includes: #include "folder/...".
    while IFS=: read -r line target; do
      folder="${target%%/*}"
      [ "$folder" = "$layer" ] && continue
      if [ -z "${rank[$folder]+set}" ]; then
        echo "$file:$line: includes \"$target\", which is in no layer"
      elif [ "${rank[$folder]}" -gt "${rank[$layer]}" ] ||
           { [ "${rank[$folder]}" -eq "${rank[$layer]}" ] && [ "$layer$folder" != geometrygfx ] &&
             [ "$layer$folder" != gfxgeometry ]; }; then
        echo "$file:$line: $layer/ includes \"$target\" from $folder/, a layer above or beside it"
      else
        continue
      fi
      offences=$((offences + 1))
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p;t;s/.*//p' "$file" |
             awk 'NF { print NR ":" $0 }')
    # SDL and libmpg123 belong to the bottom floor.
    if [ -z "${floor[$layer]+set}" ]; then
      while IFS= read -r hit; do
        echo "$file:${hit%%:*}: names SDL or libmpg123 above the bottom floor: ${hit#*:}"
        offences=$((offences + 1))
      done < <(grep -nE '<SDL|<mpg123|\bSDL_[A-Za-z]|\bmpg123_[a-z]' "$file")
      # So do the operating system's own headers: what differs between systems is the floor's.
      while IFS= read -r hit; do
        echo "$file:${hit%%:*}: includes a system header above the bottom floor: ${hit#*:}"
        offences=$((offences + 1))
      done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(windows|unistd|dlfcn|spawn|fcntl|io|shellapi|psapi)\.h>|<sys/|<pulse/|<emscripten/' "$file")
    fi
    # What differs between systems lives in NAME_posix, _windows, _desktop and _web files.
    while IFS= read -r hit; do
      [ -n "${floor[$layer]+set}" ] && [ -n "${macroFiles[$file]+set}" ] && continue
      echo "$file:${hit%%:*}: names a system's macro outside the files docs/conventions.md lists: ${hit#*:}"
      offences=$((offences + 1))
    done < <(grep -nwE '_WIN32|__EMSCRIPTEN__' "$file")
  done < <(find "$layer" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
done
# No circle: a source and its header are one node (their path without the extension); an
# include is an edge from the including node to the included one. A depth-first walk over every
# layer's files reports each edge that closes a circle, with the circle.
while IFS= read -r circle; do
  echo "$circle"
  offences=$((offences + 1))
done < <(for layer in "${!rank[@]}"; do find "$layer" -type f \( -name '*.cpp' -o -name '*.h' \); done | sort |
         while IFS= read -r file; do
           sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
             while IFS= read -r target; do
               [ -f "$target" ] && echo "${file%.*} ${target%.*}"
             done
         done | awk '
  $1 != $2 && !(($1, $2) in seen) { seen[$1, $2] = 1; edges[$1] = edges[$1] " " $2; nodes[$1] = 1; nodes[$2] = 1 }
  function walk(node, path,    list, n, i, next_, from) {
    state[node] = 1
    n = split(edges[node], list, " ")
    for (i = 1; i <= n; i++) {
      next_ = list[i]
      if (state[next_] == 1) {
        from = index(" -> " path " -> ", " -> " next_ " -> ")
        printf "%s: includes %s, which leads back to it: %s -> %s\n", node, next_, substr(path, from), next_
      } else if (state[next_] == 0) {
        walk(next_, path " -> " next_)
      }
    }
    state[node] = 2
  }
  END { for (node in nodes) if (state[node] == 0) walk(node, node) }')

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
echo "layer check: every include runs down the layers and in no circle; SDL, libmpg123, system headers and the systems' macros only in the bottom floor"
