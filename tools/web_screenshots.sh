#!/usr/bin/env bash
# The page's two screenshots in docs/web.md, from a run of the page tests (tests/web/run.sh
# writes them to its OUT folder): docs/web_start.png (the start screen) and docs/web_playing.png
# (the page playing, its controls shown), both 960x540.
#   tools/web_screenshots.sh [OUT]     (default: build-web/page-tests, where ./build.sh test puts them)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-web/page-tests}"
for name in start playing; do
  if [ ! -f "$out/page_$name.png" ]; then
    echo "tools/web_screenshots.sh: no $out/page_$name.png; run the page tests first (tests/web/run.sh)" >&2
    exit 2
  fi
  cp "$out/page_$name.png" "$root/docs/web_$name.png"
done
echo "docs/web_start.png, docs/web_playing.png"
