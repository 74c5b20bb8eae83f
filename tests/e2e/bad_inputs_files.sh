#!/usr/bin/env bash
# Bad caption pictures and shader files. A caption that cannot be decoded ends the start-up with
# a box naming the file and the reason, and exit code 3; any picture that decodes is shown,
# stretched over the screen. A shader file that is missing, empty or does not compile leaves its
# program unbuilt: the build diagnostics go to the standard streams and the demo runs on (a
# caption program that does not link draws no caption).
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/bad_inputs.bash"
start_display

caption="Texts/txt-L5Normal255HAmber Vortex.png"
caption_missing() { rm "$caption"; }
caption_truncated() { cut_file "$caption" 4000; }
caption_text() { echo "This is a text file, not a picture." >"$caption"; }
caption_1x1() { png "$caption" 1 1; }
caption_8000() { png "$caption" 8000 8000; }

shader_missing() { rm post_city.frag; }
shader_empty() { : >phong.frag; }
shader_broken() { echo "this line is not GLSL" >>post_intro.frag; }
# A zero byte in the middle: the source ends there, so the rest of the shader is lost.
shader_nul() {
  local size
  size=$(stat -c %s textshader.frag)
  { head -c $((size / 2)) textshader.frag; printf '\0'; tail -c +$((size / 2 + 1)) textshader.frag; } >nul.frag
  mv nul.frag textshader.frag
}
# Compiles, but has no main: the caption program does not link (the intro draws caption 8).
shader_unlinked() { printf '#version 330 core\nuniform sampler2D renderedTexture;\n' >textshader.frag; }
shader_crlf() { for f in *.vert *.frag; do sed -i 's/$/\r/' "$f"; done; }

# Runs, and no shader failed to build.
runs_clean() {
  check_runs
  if grep -q "Error when creating" "$WORK/demo.err"; then row_fail "a shader did not build"; fi
}

undecodable="Cannot decode caption picture \"$caption\""
row "caption missing"                      caption_missing   exits:3    "$undecodable"
row "caption truncated"                    caption_truncated exits:3    "$undecodable"
row "caption not a PNG"                    caption_text      exits:3    "$undecodable"
row "caption 1x1"                          caption_1x1       runs       ''
row "caption 8000x8000"                    caption_8000      runs       ''
row "shader missing (post_city.frag)"      shader_missing    runs       'Error: could not open shader file\.'
row "shader empty (phong.frag)"            shader_empty      runs       ''
row "shader broken (post_intro.frag)"      shader_broken     runs       'Error when creating a shader'
row "shader with a NUL byte (textshader)"  shader_nul        runs       'Error when creating a shader'
row "caption shader that does not link"    shader_unlinked   runs       'Error when creating a shader program'
row "shaders with CRLF line ends (all)"    shader_crlf       runs_clean ''
finish_rows
