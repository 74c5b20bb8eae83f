# Sourced by the scripts that build libraries from Debian's source packages (windows_deps.sh,
# web_deps.sh):
#   debian_sources NAME DEPS PACKAGE...
# fetches the source packages into DEPS/download and unpacks each into DEPS/src/PACKAGE; NAME
# starts its error messages. The first time, it adds a deb-src twin of each deb entry of the
# machine's own apt sources, which needs root (or sudo).
debian_sources() {
  local name="$1" deps="$2"
  shift 2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! apt-get source --print-uris "$1" >/dev/null 2>&1; then
    local sources=/etc/apt/sources.list.d/debian.sources list=/etc/apt/sources.list
    if [ -f "$sources" ]; then
      sed -e 's/^Types: deb$/Types: deb-src/' "$sources" | $sudo tee /etc/apt/sources.list.d/cylindrica-deb-src.sources >/dev/null
    elif [ -f "$list" ]; then
      sed -n -e 's/^deb \(.*\)/deb-src \1/p' "$list" | $sudo tee /etc/apt/sources.list.d/cylindrica-deb-src.list >/dev/null
    else
      echo "$name: no apt sources found to derive a deb-src entry from" >&2
      return 1
    fi
    $sudo apt-get update -qq
  fi
  mkdir -p "$deps/download" "$deps/src"
  # One upstream signature file (mpg123's) is missing from the archive: apt-get reports it as an
  # error although every file needed was fetched, so the result is checked by the files instead.
  (cd "$deps/download" && apt-get source --download-only "$@" >apt-source.log 2>&1) || true
  local package dsc
  for package in "$@"; do
    dsc=$(ls "$deps/download/${package}"_*.dsc 2>/dev/null | head -1)
    [ -n "$dsc" ] || { cat "$deps/download/apt-source.log" >&2; echo "$name: could not fetch the source of $package" >&2; return 1; }
    dpkg-source -x --no-check "$dsc" "$deps/src/$package" >/dev/null
  done
}
