#version 330 core
// Spiral chains look: the bright parts throw a cool blue glint along a diagonal that swells on
// every beat and flips direction from beat to beat. Three taps.

uniform sampler2D renderedTexture;
uniform float lookMix;  // 0 (GL's initial value): the look as designed; m: m of the way to the plain picture

in vec2 uv;
flat in vec4 beat;   // see screenquad.vert
flat in vec4 pixel;

out vec4 fragColor;

const float threshold = 0.5;  // per channel; only light above it glows
const vec3 glowTint = vec3(0.6, 0.85, 1.4);
const vec3 luma = vec3(0.2126, 0.7152, 0.0722);


// Keeps a sampling point on the picture: the source repeats at its edges, and a coordinate of
// exactly 1 would wrap round to the opposite side. The margin stays inside the last texel for
// pictures up to 20000 pixels across.
vec2 inside(vec2 p) {
  return clamp(p, 0.00005, 0.99995);
}

void main() {
  float flip = mod(beat.w, 2.0) * 2.0 - 1.0;
  vec2 reach = vec2(flip, 1.0) * pixel.xy * pixel.z * (4.0 + 10.0 * beat.y);

  vec3 color = texture(renderedTexture, uv).rgb;
  vec3 a = texture(renderedTexture, inside(uv + reach)).rgb;
  vec3 b = texture(renderedTexture, inside(uv - reach)).rgb;
  vec3 glow = max(a + b - 2.0 * threshold, 0.0);

  float l = min(dot(color, luma), 1.0);
  color += (l - l * l) * (0.35 + 0.15 * beat.y) + glow * glowTint * (0.35 + 0.6 * beat.y);
  if (lookMix != 0.0) color = mix(color, texture(renderedTexture, uv).rgb, lookMix);
  fragColor = vec4(color, 1.0);
}
