# Picture helpers for the end-to-end scripts (ImageMagick). Source after common.bash.
GOLDEN="$SOURCE_DIR/tests/golden"

# shot WINDOW FILE: a PNG of the window's contents as the X server shows them.
shot() {
  import -window "$1" "png:$2" 2>>"$WORK/import.err" || fail "cannot take a screenshot of window $1"
}

# difference A B [SIZE]: mean absolute difference of two pictures, in thousandths of full scale,
# after averaging both down to SIZE (default 8x4 cells: the layout and colours of a picture,
# not the exact place of every cylinder, which moves from beat to beat).
difference() {
  local size="${3:-8x4}"
  convert "$1" -scale "${size}!" "$WORK/a.png"
  convert "$2" -scale "${size}!" "$WORK/b.png"
  # compare's exit status says "different", which is no failure here.
  { compare -metric MAE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true; } |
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
