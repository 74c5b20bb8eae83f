#!/usr/bin/env bash
# The release notes every archive carries beside its README.txt, from packaging/release.txt:
#   packaging/nfo.sh FOLDER   writes FOLDER/Cylindrica.nfo and FOLDER/file_id.diz
# Cylindrica.nfo: plain ASCII, at most 80 columns: title, group, version, date, how to start it
# on each system, requirements, keys, music, credits, licence and the flash check's result.
# file_id.diz: at most 10 lines of at most 45 columns. Unix line ends (package.sh turns them
# into Windows ones for the Windows zip).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: packaging/nfo.sh FOLDER}"
facts="$root/packaging/release.txt"
declare -A fact  # the first value of each key
credits=()       # every "credit" line
while IFS= read -r line; do
  [[ "$line" =~ ^([a-z]+):\ (.*)$ ]] || continue
  if [ "${BASH_REMATCH[1]}" = credit ]; then credits+=("${BASH_REMATCH[2]}"); continue; fi
  [ -n "${fact[${BASH_REMATCH[1]}]:-}" ] || fact[${BASH_REMATCH[1]}]="${BASH_REMATCH[2]}"
done <"$facts"
for key in title group version date summary copyright licence bpm music flash; do
  [ -n "${fact[$key]:-}" ] || { echo "nfo: $facts has no '$key: ' line" >&2; exit 1; }
done
title="${fact[title]}" group="${fact[group]}" version="${fact[version]}" date="${fact[date]}"

# "  label ...... text", the text folded at 77 columns under itself; a label too long for its
# column has a line of its own.
row() {
  local label="$1" text="$2" head
  if [ ${#label} -le 18 ]; then
    head="  $label $(printf '%*s' $((19 - ${#label})) '' | tr ' ' '.') "
  else
    printf '  %s\n' "$label"
    head="$(printf '%23s' '')"
  fi
  printf '%s\n' "$text" | fold -s -w 54 | sed 's/ *$//' |
    awk -v head="$head" 'NR == 1 { print head $0; next } { printf "%*s%s\n", length(head), "", $0 }'
}
heading() { printf '\n  %s\n  %s\n' "$1" "$(printf '%s' "$1" | tr -c '\n' '-')"; }

spaced="$(printf '%s' "$title" | tr '[:lower:]' '[:upper:]' | sed 's/./& /g; s/ $//')"
{
  printf '\n'
  printf '  +--------------------------------------------------------------------------+\n'
  printf '  |  %-70s  |\n' "$spaced" "" "${fact[summary]}" "by $group" ""
  printf '  |  %-70s  |\n' "version $version, released $date"
  printf '  +--------------------------------------------------------------------------+\n'
  heading "Platforms, and how to start it"
  row "Debian, Ubuntu" "sudo apt install ./cylindrica_$version-1_amd64.deb, then Cylindrica in the menu's games, or cylindrica"
  row "Linux (x86-64)" "tar xzf Cylindrica-$version-linux-x86_64.tar.gz, then ./cylindrica in its folder"
  row "Windows 10, 11" "unzip Cylindrica-$version-win64.zip anywhere, double-click demo.exe"
  row "A browser" "put what Cylindrica-$version-web.zip holds on a web host and open its address; click or press a key to play (its README.txt has more)"
  heading "Requirements"
  row "Desktop" "OpenGL 3.3 (any current driver; Mesa's software renderer works, slowly) and a display; a sound device is optional"
  row "Linux libraries" "sudo apt-get install libsdl2-2.0-0 libglew2.2 libmpg123-0 libstb0 libpulse0"
  row "Browser" "WebGL 2: current Firefox, Chrome, Edge or Safari"
  heading "Keys"
  row "Escape" "quit"
  row "Left / Up" "seek forward 0.25 s / 2.5 s"
  row "Right / Down" "seek back 0.25 s / 2.5 s"
  row "Space" "pause / resume"
  row "Alt+Enter" "fullscreen / windowed"
  row "--help" "every option, such as --windowed, --res W H and --start BEAT"
  heading "Music"
  row "${fact[bpm]} BPM" "${fact[music]}; it plays in time with the picture"
  heading "Credits"
  for credit in "${credits[@]}"; do row "${credit%%: *}" "${credit#*: }"; done
  heading "Licence"
  row "${fact[licence]}" "Copyright (c) ${fact[copyright]}; the licence texts are in the archive (LICENSE, or licenses/ with those of the bundled libraries)"
  heading "Photosensitivity"
  row "Flash check" "${fact[flash]}, checked after WCAG 2.3.1 over the whole screen at 60 frames a second (tools/flash_check); the limit is 3"
  printf '\n'
} >"$out/$title.nfo"

{
  printf '%s %s - %s\n' "$title" "$version" "$group"
  printf '%s\n' "${fact[summary]}" | fold -s -w 45 | sed 's/ *$//'
  printf 'Linux, Windows and the browser\n'
  printf 'OpenGL 3.3 or WebGL 2\n'
  printf 'Music: %s BPM, our own synthesizer\n' "${fact[bpm]}"
  printf 'Released %s, %s licence\n' "$date" "${fact[licence]}"
  printf 'Within the flash limits of WCAG 2.3.1\n'
} >"$out/file_id.diz"
