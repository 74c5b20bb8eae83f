# Picture helpers for the end-to-end scripts (ImageMagick). Source after common.bash.
GOLDEN="$SOURCE_DIR/tests/golden"

# shot WINDOW FILE: a PNG of the window's contents as the X server shows them.
shot() {
  import -window "$1" "png:$2" 2>>"$WORK/import.err" || fail "cannot take a screenshot of window $1"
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
