#!/usr/bin/env bash
# Rewrites the reference frames in tests/golden/ from the current build, then remakes the
# contact sheet. Run after a deliberate change of the picture; look at the results before
# committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target golden_test
DEMO_UPDATE_GOLDEN=1 SDL_VIDEODRIVER=offscreen "$build/tests/golden_test" --gtest_filter='GoldenFrames.EverySection*'
cmake --build "$build" --target gl_trace_test
DEMO_UPDATE_GOLDEN=1 SDL_VIDEODRIVER=offscreen "$build/tests/gl_trace_test"
bash tools/contact_sheet.sh
