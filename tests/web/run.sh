#!/usr/bin/env bash
# The page's tests on a web zip: tests/web/run.sh ZIP NATIVE_DEMO OUT
# Unpacks the zip (the page's folder is its root), installs puppeteer-core as package-lock.json
# pins it (npm ci; no browser is downloaded: the tests drive Debian's chromium and firefox-esr)
# and runs the tests: page_test.mjs, controls_test.mjs and audit_test.mjs (axe-core), then the sound as a slow device plays it
# (sound_test.sh, with the native build's monitor_record and sound_check: NATIVE_DEMO's folder's
# tests/, or SOUND_TOOLS), then the page in Debian's firefox-esr with no sound output
# (firefox_test.mjs, in a window on Xvfb: Firefox has no WebGL when headless). The side-by-side
# stills, the page's screenshots, the recordings' reports and the measured figures go to OUT.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zip="$(realpath "$1")"
native="$(realpath "$2")"
mkdir -p "$3"
out="$(realpath "$3")"
site="$(mktemp -d)"
trap 'rm -rf "$site"' EXIT
unzip -q "$zip" -d "$site"
(cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
# One file after the other, each with its own chromium: the clock's tests want the machine.
export WEB_ZIP="$zip" WEB_SITE="$site" NATIVE_DEMO="$native" WEB_OUT="$out"
status=0
for tests in page_test.mjs controls_test.mjs audit_test.mjs; do
  node --test "$here/$tests" || status=1
done
"$here/sound_test.sh" "$site" "$native" "${SOUND_TOOLS:-$(dirname "$native")/tests}" "$out" || status=1
xvfb-run -a -s '-screen 0 1280x800x24' node --test "$here/firefox_test.mjs" || status=1
exit "$status"
