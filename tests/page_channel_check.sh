#!/usr/bin/env bash
# The channel between the program and its page, declared once in web/page.h, kept from
# drifting: the methods of the page's Module.cylindricaPage object (packaging/web/page.js) are
# exactly the header's platform::page functions, and those the files of web/ call; the
# program's functions that page.js calls (Module._cylindrica_NAME) are exactly the header's
# exported ones, and those web/page_web.cpp defines, the one file that exports any. The page
# does not reach into the program's audio (Module.cylindricaAudio).
# Prints every difference and fails when there is one.
#   tests/page_channel_check.sh [SOURCE_DIR]
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2
header=web/page.h
page=packaging/web/page.js
offences=0

# same WHAT EXPECTED FOUND: the two sorted, newline-separated sets are equal, or says how not.
same() {
  if [ -z "$2" ]; then
    echo "$header: declares no $1"
    offences=$((offences + 1))
  elif [ "$2" != "$3" ]; then
    echo "$1 differ: $header declares [$(echo $2)], found [$(echo $3)]"
    offences=$((offences + 1))
  fi
}

# The header's two lists: void or bool NAME(...) inside namespace platform::page, void cylindrica_NAME(...).
told=$(awk '/^namespace platform::page \{/ { inside = 1; next } /^\}  \/\/ namespace platform::page/ { inside = 0 }
            inside' "$header" | sed -n 's/^\(void\|bool\) \([A-Za-z]*\)(.*/\2/p' | sort -u)
asked=$(sed -n 's/^void cylindrica_\([A-Za-z]*\)(.*/\1/p' "$header" | sort -u)

# page.js: the names at the top level of its cylindricaPage object (methods and any other
# property), and the program's functions it calls.
members=$(awk '/^ *cylindricaPage: \{/ { inside = 1; indent = match($0, /[^ ]/) + 2; next }
               inside && match($0, /[^ ]/) == indent - 2 && /^ *\}/ { inside = 0 }
               inside && match($0, /[^ ]/) == indent' "$page" | sed -n 's/^ *\([A-Za-z_$][A-Za-z0-9_$]*\).*/\1/p' | sort -u)
called=$(grep -o 'Module\._cylindrica_[A-Za-z][A-Za-z]*' "$page" | sed 's/.*_cylindrica_//' | sort -u)
same "methods of the page (page.js's Module.cylindricaPage)" "$told" "$members"
same "functions the page calls (page.js's Module._cylindrica_*)" "$asked" "$called"

# The files of web/: the page's methods they call; web/page_web.cpp: the functions it exports.
web=$(ls web/*_web.cpp)
# shellcheck disable=SC2086  # a list of files
webTold=$(grep -oh 'Module\.cylindricaPage\.[A-Za-z]*(' $web | sed 's/.*\.\([A-Za-z]*\)(/\1/' | sort -u)
webAsked=$(grep -h 'EMSCRIPTEN_KEEPALIVE' web/page_web.cpp | sed -n 's/.*void cylindrica_\([A-Za-z]*\)(.*/\1/p' | sort -u)
same "page methods the files of web/ call" "$told" "$webTold"
same "functions web/page_web.cpp exports" "$asked" "$webAsked"
# Nothing else speaks to the page: no other file exports a function or calls a method of the page.
while IFS= read -r hit; do
  echo "$hit: speaks to the page outside web/"
  offences=$((offences + 1))
done < <(grep -rlE 'EMSCRIPTEN_KEEPALIVE|Module\.cylindricaPage' --include='*.cpp' --include='*.h' \
           app capture show scenes geometry gfx math os window sound host)
while IFS= read -r hit; do
  echo "$hit: exports a function of the page's outside web/page_web.cpp"
  offences=$((offences + 1))
done < <(grep -lE 'EMSCRIPTEN_KEEPALIVE' web/*.cpp | grep -v '^web/page_web\.cpp$')

if grep -n 'cylindricaAudio' "$page"; then
  echo "$page: reaches into the program's audio (Module.cylindricaAudio)"
  offences=$((offences + 1))
fi

if [ "$offences" -gt 0 ]; then
  echo "page channel check: $offences difference(s)"
  exit 1
fi
echo "page channel check: page.js and web/ hold exactly the channel of $header, and nothing else speaks to the page"
