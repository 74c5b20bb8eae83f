#version 330 core
// Greetings look, one greeting per four beats: each step opens with a soft flash and a slight
// zoom that settles while the colour returns from a washed-out pastel; a small halo keeps the
// letters clear. Two taps.

uniform sampler2D renderedTexture;
uniform float lookMix;  // 0 (GL's initial value): the look as designed; m: m of the way to the plain picture

in vec2 uv;
flat in vec4 beat;   // see screenquad.vert; z is the phase through the greeting
flat in vec4 pixel;

out vec4 fragColor;

const vec3 luma = vec3(0.2126, 0.7152, 0.0722);

// Keeps a sampling point on the picture: the source repeats at its edges, and a coordinate of
// exactly 1 would wrap round to the opposite side. The margin stays inside the last texel for
// pictures up to 20000 pixels across.
vec2 inside(vec2 p) {
  return clamp(p, 0.00005, 0.99995);
}

void main() {
  float rest = 1.0 - beat.z;
  float settle = rest * rest * rest;

  vec2 p = 0.5 + (uv - 0.5) * (1.0 - 0.05 * settle);
  vec3 color = texture(renderedTexture, p).rgb;
  vec3 halo = texture(renderedTexture, inside(p + vec2(3.0, -3.0) * pixel.xy * pixel.z)).rgb;
  color = max(color, halo * 0.7);

  float l = min(dot(color, luma), 1.0);
  float flash = max(1.0 - beat.z * 6.0, 0.0);  // first two thirds of a beat
  color = mix(color, vec3(l), 0.6 * settle) + (l - l * l) * (0.35 + 0.05 * beat.y + 0.3 * flash * flash);
  if (lookMix != 0.0) color = mix(color, texture(renderedTexture, uv).rgb, lookMix);
  fragColor = vec4(color, 1.0);
}
