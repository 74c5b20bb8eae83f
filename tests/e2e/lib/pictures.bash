# Picture helpers for the end-to-end scripts (ImageMagick). Source after common.bash.
GOLDEN="$SOURCE_DIR/tests/golden"

# shot WINDOW FILE: a PNG of the window's contents as the X server shows them.
shot() {
  import -window "$1" "png:$2" 2>>"$WORK/import.err" || fail "cannot take a screenshot of window $1"
}

# window_is WINDOW R G B: the window's mean colour is within 40 of R G B (0..255 each), or the
# program has exited (then waiting on is useless).
window_is() {
  or_exited true
  shot "$1" "$WORK/screen.png"
  local r g b
  read -r r g b < <(convert "$WORK/screen.png" -scale '1x1!' -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
  [ $((r > $2 ? r - $2 : $2 - r)) -le 40 ] && [ $((g > $3 ? g - $3 : $3 - g)) -le 40 ] &&
    [ $((b > $4 ? b - $4 : $4 - b)) -le 40 ]
}

# cells PICTURE OUT [SIZE]: the picture averaged down to SIZE cells (default 8x4): its layout
# and colours, not the exact place of every cylinder, which moves from beat to beat.
cells() { convert "$1" -scale "${3:-8x4}!" "$2"; }

# difference A B: mean absolute difference of two pictures of one size (cells of them), in
# thousandths of full scale.
difference() {
  # compare's exit status says "different", which is no failure here.
  { compare -metric MAE "$1" "$2" null: 2>&1 || true; } |
    sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' | awk '{ printf "%d\n", $1 * 1000 }'
}

# correlation A B SIZE: normalised cross-correlation of two pictures at SIZE, in thousandths
# (1000: the same picture up to brightness and contrast; near 0: unrelated pictures).
correlation() {
  convert "$1" -resize "${3}!" "$WORK/a.png"
  convert "$2" -resize "${3}!" "$WORK/b.png"
  { compare -metric NCC "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true; } |
    awk '{ printf "%d\n", $1 * 1000 }'
}
