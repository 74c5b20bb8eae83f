#!/usr/bin/env bash
# --watch --windowed --loop 264 268 (the third greeting: caption 3 under the greetings look,
# post_end.frag), in a copy of the data folder. The look saved as a flat magenta shows on the
# screen; saved with a syntax error, it brings one report naming the file while the magenta
# stays and the program runs on; mended as green, the screen follows. Then the look passes the
# picture through and the caption picture is saved as opaque blue, then as bytes that are no
# picture (one report, the blue stays), then as yellow. The title shows the beat and bar.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/pictures.bash"
start_display
data=$(make_data_dir)
look="$data/post_end.frag"
caption="$data/Texts/txt-L3Normal255HQuillmarch.png"

# save FILE CONTENTS: writes FILE whole in one rename, as editors do.
save() { printf '%s' "$2" >"$1.new" && mv "$1.new" "$1"; }
flat_look() {
  save "$look" "#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4($1, 1.0); }
"
}
# solid_caption COLOUR: the caption picture as one opaque colour.
solid_caption() { convert -size 64x36 "xc:$1" "PNG32:$caption.new.png" && mv "$caption.new.png" "$caption"; }

reports() { grep -c "$1" "$WORK/demo.err" || true; }
# settled COUNT: waits until the title (set a little more than once a second) has been set twice since
# title_sets gave COUNT: the watch, which polls five times a second, has polled since.
settled() { poll 60 title_set_since $(($1 + 1)) || fail "the title stopped changing"; }

start_demo "$data" --windowed --res 320 180 --watch --loop 264 268
window=$(drawing_window) || fail "no window titled 'Demo FPS: n' appeared"
watch_title "$window"
poll 60 grep -Eq '"Demo FPS: [0-9]+ \| beat 26[4-7]\.[0-9] bar 66"' "$WORK/titles.log" ||
  fail "the title does not show the beat and bar: $(tail -1 "$WORK/titles.log")"

flat_look "1.0, 0.0, 1.0"
poll 60 window_is "$window" 255 0 255 || fail "the flat magenta look never showed"
demo_exited && fail "the program ended"

save "$look" "#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0 }
"
poll 60 output_has "^watch: post_end.frag: 1 of 1 program kept the last good build:" ||
  fail "no report of the broken look"
grep -A1 "^watch: post_end.frag: 1 of 1" "$WORK/demo.err" | tail -1 | grep -q "post_end.frag: does not compile" ||
  fail "the report does not give the compiler's log for post_end.frag"
settled "$(title_sets)"
[ "$(reports 'kept the last good build')" = 1 ] || fail "the broken look was reported $(reports 'kept the last good build') times"
window_is "$window" 255 0 255 || fail "the picture changed after the broken save"
demo_exited && fail "the program ended after the broken save"

flat_look "0.0, 1.0, 0.0"
poll 60 window_is "$window" 0 255 0 || fail "the mended look never showed"

save "$look" "#version 330 core
uniform sampler2D renderedTexture;
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(renderedTexture, uv).rgb, 1.0); }
"
solid_caption '#0000ff'
poll 60 window_is "$window" 0 0 255 || fail "the blue caption never showed"
printf 'not a picture' >"$caption.new" && mv "$caption.new" "$caption"
poll 60 output_has "^watch: Cannot decode caption picture \"Texts/txt-L3Normal255HQuillmarch.png\": .*; caption 3 keeps its last good picture" ||
  fail "no report of the undecodable caption"
settled "$(title_sets)"
[ "$(reports 'keeps its last good picture')" = 1 ] || fail "the caption was reported $(reports 'keeps its last good picture') times"
window_is "$window" 0 0 255 || fail "the picture changed after the undecodable caption"
solid_caption '#ffff00'
poll 60 window_is "$window" 255 255 0 || fail "the yellow caption never showed"

press "$window" Escape
wait_demo 60
[ "$DEMO_CODE" = 0 ] || fail "exit code $DEMO_CODE after Escape"
echo "PASS: a saved look and caption show, a broken one is reported once and the last good one stays"
