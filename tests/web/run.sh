#!/usr/bin/env bash
# The page's tests (page_test.mjs) on a web zip: tests/web/run.sh ZIP NATIVE_DEMO OUT
# Unpacks the zip, installs puppeteer-core as package-lock.json pins it (npm ci; no browser is
# downloaded: the tests drive Debian's chromium) and runs the tests; the side-by-side stills and
# the measured figures go to OUT.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zip="$(realpath "$1")"
native="$(realpath "$2")"
mkdir -p "$3"
out="$(realpath "$3")"
site="$(mktemp -d)"
trap 'rm -rf "$site"' EXIT
unzip -q "$zip" -d "$site"
folder="$(find "$site" -mindepth 1 -maxdepth 1 -type d)"
(cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
WEB_SITE="$folder" NATIVE_DEMO="$native" WEB_OUT="$out" node --test "$here/page_test.mjs"
