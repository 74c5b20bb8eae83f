#version 330 core
// Branching tree look: a warm grade and a warm horizontal bloom, like light through a lens,
// that breathes with the beat. Three taps.

uniform sampler2D renderedTexture;
uniform float lookMix;  // 0 (GL's initial value): the look as designed; m: m of the way to the plain picture

in vec2 uv;
flat in vec4 beat;   // see screenquad.vert
flat in vec4 pixel;

out vec4 fragColor;

const float threshold = 0.45;  // per channel
const vec3 bloomTint = vec3(1.2, 0.75, 0.4);
const vec3 grade = vec3(1.1, 1.0, 0.85);
const vec3 shadowLift = vec3(0.025, 0.012, 0.0);
const vec3 luma = vec3(0.2126, 0.7152, 0.0722);

// Keeps a sampling point on the picture: the source repeats at its edges, and a coordinate of
// exactly 1 would wrap round to the opposite side. The margin stays inside the last texel for
// pictures up to 20000 pixels across.
vec2 inside(vec2 p) {
  return clamp(p, 0.00005, 0.99995);
}

void main() {
  vec2 reach = vec2(pixel.x * pixel.z * (7.0 + 5.0 * beat.y), 0.0);

  vec3 color = texture(renderedTexture, uv).rgb;
  vec3 left = texture(renderedTexture, inside(uv - reach)).rgb;
  vec3 right = texture(renderedTexture, inside(uv + reach)).rgb;
  vec3 bloom = max(left + right - 2.0 * threshold, 0.0);

  float l = min(dot(color, luma), 1.0);
  color = (color + (l - l * l) * 0.3) * grade + bloom * bloomTint * (0.3 + 0.4 * beat.y) + shadowLift;
  if (lookMix != 0.0) color = mix(color, texture(renderedTexture, uv).rgb, lookMix);
  fragColor = vec4(color, 1.0);
}
