#!/usr/bin/env bash
# Where the program finds its data. Started from the repository's root, build/demo uses the data
# beside it (the build's data link) and says so; an installation made with `cmake --install`
# runs from any folder; a program with data in no folder searched names every folder in one
# message and ends with exit code 2; a data folder without mzk.mp3 names the file once.
source "$(dirname "$0")/lib/common.bash" "$@"
start_display

# launch DIR PROGRAM ARGS...: runs PROGRAM in DIR in the background; output in $WORK/demo.out
# and demo.err.
launch() {
  local dir="$1" program="$2"; shift 2
  fresh_output
  (cd "$dir" && exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$program" "$@") \
    >"$WORK/demo.out" 2>"$WORK/demo.err" &
  DEMO_PID=$!
}

# plays_and_quits WHAT: frames are drawn (the title shows the frame rate), Escape ends with 0.
plays_and_quits() {
  local window
  window=$(find_window "Demo FPS:" 60) || fail "$1: no frames drawn"
  press "$window" Escape
  wait_demo 20
  [ "$DEMO_CODE" = 0 ] || fail "$1: exit code after Escape $DEMO_CODE, expected 0"
}

program_folder=$(dirname "$DEMO")
empty="$WORK/empty"
mkdir -p "$empty"

# From the repository's root, as the build leaves it: the data link beside the program.
[ ! -e "$SOURCE_DIR/mzk.mp3" ] || fail "the source folder itself holds mzk.mp3"
launch "$SOURCE_DIR" "$DEMO" --res 320 180 --windowed
plays_and_quits "from the repository's root"
grep -qx "data: using $program_folder/data" "$WORK/demo.err" ||
  fail "from the repository's root: no 'data: using $program_folder/data' line"

# An installation in a folder of its own, started from an empty folder.
cmake --install "$program_folder" --prefix "$WORK/installed" >"$WORK/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -3 "$WORK/install.log")"
[ -x "$WORK/installed/bin/demo" ] && [ -f "$WORK/installed/share/cylindrica/mzk.mp3" ] ||
  fail "cmake --install made no bin/demo and share/cylindrica/mzk.mp3"
launch "$empty" "$WORK/installed/bin/demo" --res 320 180 --windowed
plays_and_quits "installed"
grep -qx "data: using $WORK/installed/share/cylindrica" "$WORK/demo.err" ||
  fail "installed: no 'data: using $WORK/installed/share/cylindrica' line"

# No data anywhere: the program copied to a folder of its own, started from an empty folder.
mkdir -p "$WORK/alone/bin"
cp "$DEMO" "$WORK/alone/bin/demo"
launch "$empty" "$WORK/alone/bin/demo" --res 320 180
wait_dismissing 30
[ "$DEMO_CODE" = 2 ] || fail "no data: exit code $DEMO_CODE, expected 2"
grep -q "^Error: Failed to load music: mzk.mp3 and the other data files are in none of these folders:" \
  "$WORK/demo.err" || fail "no data: no message"
for folder in "$empty" "$WORK/alone/bin" "$WORK/alone/bin/data"; do
  grep -qx "  $folder" "$WORK/demo.err" || fail "no data: the message does not name $folder"
done
! grep -q "^shader" "$WORK/demo.err" || fail "no data: shaders were built"

# A data folder without its music: that folder's music is missing, named once.
data=$(make_data_dir)
rm "$data/mzk.mp3"
launch "$data" "$DEMO" --res 320 180
wait_dismissing 60
[ "$DEMO_CODE" = 2 ] || fail "mzk.mp3 missing: exit code $DEMO_CODE, expected 2"
grep -qx "mzk.mp3: No such file or directory" "$WORK/demo.err" || fail "mzk.mp3 missing: no 'mzk.mp3: No such file or directory' line"
! grep -q "data: using" "$WORK/demo.err" || fail "mzk.mp3 missing: another folder's data was used"
echo "PASS: build/demo from the repository's root uses $program_folder/data; the installation runs from anywhere; no data: exit 2 naming the folders; missing music named once"
