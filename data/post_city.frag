#version 330 core
// City look: a cold grade (blue shadows, cyan-white highlights) and, right after each bar
// start and on the off-beat of every fourth beat, a short glitch that cuts the picture into
// horizontal bands and shifts some of them sideways with their red split off. Two taps.

uniform sampler2D renderedTexture;
uniform float lookMix;  // 0 (GL's initial value): the look as designed; m: m of the way to the plain picture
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

void main() {
  // The glitch is on or off for the whole frame. Band k of a glitching beat draws
  // pick = fract(k * c), c new every beat: an even spread over [0, 1); bands with pick above
  // 0.55 move, by up to 6 % of the width either way, with their red split off.
  float on = max(step(mod(time, 8.0), glitchBeats), step(mod(time - 3.5, 4.0), glitchBeats * 0.5));
  float pick = fract((floor(uv.y * bands) + 1.0) * fract(beat.w * 0.1347 + 0.618));
  float moved = on * step(0.55, pick);
  float shift = moved * (fract(pick * 7.0) - 0.5) * 0.12;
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
  if (lookMix != 0.0) color = mix(color, texture(renderedTexture, uv).rgb, lookMix);
  fragColor = vec4(color, 1.0);
}
