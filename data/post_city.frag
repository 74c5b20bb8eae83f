#version 330 core
// City look: a cold grade (blue shadows, cyan-white highlights) and, right after each bar
// start and on the off-beat of every fourth beat, a short glitch that cuts the picture into
// horizontal bands and shifts some of them sideways with their red split off. Two taps.

uniform sampler2D renderedTexture;
uniform float time;  // beats since the section start (150 BPM)

in vec2 uv;
flat in vec4 beat;   // see screenquad.vert
flat in vec4 pixel;

out vec4 fragColor;

const vec3 luma = vec3(0.2126, 0.7152, 0.0722);
const vec3 shadowTint = vec3(0.7, 0.9, 1.4);
const vec3 highlightTint = vec3(0.9, 1.05, 1.15);
const vec3 liftTint = vec3(0.85, 1.0, 1.25);
const float bands = 24.0;
const float glitchBeats = 0.3;

// Pseudo-random in [0, 1) from a whole number; arithmetic only, no sine.
float hash(float n) {
  float p = fract(n * 0.1031);
  p *= p + 33.33;
  return fract((p + p) * p);
}

void main() {
  // The glitch is on or off for the whole frame; about half the bands move when it is on.
  float on = (mod(time, 8.0) < glitchBeats || mod(time - 3.5, 4.0) < glitchBeats * 0.5) ? 1.0 : 0.0;
  float band = floor(uv.y * bands + fract(beat.w * 0.618) * 3.0);
  float pick = hash(band + beat.w * 57.0);
  float moved = on * step(0.55, pick);
  float shift = moved * (pick - 0.55) * 0.26 * (fract(pick * 37.0) - 0.5);  // up to 6 % of the width
  // Moved bands wrap round the frame's side edges, as a torn picture does.
  vec2 q = vec2(uv.x + shift, uv.y);
  vec3 color = texture(renderedTexture, q).rgb;
  color.r = texture(renderedTexture, q + vec2(moved * 6.0 * pixel.x * pixel.z, 0.0)).r;

  // Cold grade: the tint runs from blue in the shadows to cyan-white in the highlights, and
  // the middle tones are lifted (l - l^2 is 0 at black and white).
  float l = dot(color, luma);
  float m = min(l, 1.0);
  color = color * mix(shadowTint, highlightTint, clamp(l * 2.0 - 0.2, 0.0, 1.0))
        + (m - m * m) * (0.4 + 0.15 * beat.y) * liftTint;
  fragColor = vec4(color, 1.0);
}
