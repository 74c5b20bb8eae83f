#!/usr/bin/env bash
# A bad --res is refused with a box naming the value and exit code 10; a size beyond what the
# window system and the GL take (16384 pixels here) is refused with "Failed to create window!"
# and exit code 1; a --res without its values keeps the defaults. Without a
# sound device the demo plays on a silent clock; without a display it says so and ends with 1.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/bad_inputs.bash"
start_display 2048x1200x24

# runs_at WxH: frames are drawn in a window of that size, and Escape ends the program.
runs_at() {
  local window size
  window=$(drawing_window) || { row_fail "never drew a frame (no 'Demo FPS:' title)"; return; }
  size=$(size_of "$window")
  [ "$size" = "$1" ] || row_fail "window is $size, expected $1"
  press "$window" Escape
  expect_end 0
}
runs_at_default() { runs_at 1920x1080; }
runs_at_640x1080() { runs_at 640x1080; }

row "--res junk"                    - exits:10 "--res: 'wide' is not a screen size"    --res wide 720
row "--res zero"                    - exits:10 "--res: '0' is not a screen size"       --res 0 720
row "--res negative"                - exits:10 "--res: '-640' is not a screen size"    --res -640 480
row "--res beyond any screen"       - exits:10 "--res: '2000000' is not a screen size" --res 2000000 100
row "--res beyond the GL limit"     - exits:1  'Window is too large && Failed to create window!' --res 20000 100
row "--res without values"          - runs_at_default  '' --res
row "--res without its height"      - runs_at_640x1080 '' --res 640
ROW_ENV="SDL_AUDIODRIVER=no_such_driver" \
row "no sound device"               - runs     'audio: no output device.*silent clock'
ROW_ENV="DISPLAY=:4242" \
row "no display"                    - exits:1  'Failed to create window!'
finish_rows
