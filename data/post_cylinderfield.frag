#version 330 core
// Cylinder field look: a hot orange grade, heat shimmer and flashes on the beat, strongest on
// the first beat of every four. One tap.

uniform sampler2D renderedTexture;
uniform float lookMix;  // 0 (GL's initial value): the look as designed; m: m of the way to the plain picture
uniform float time;  // beats since the section start (150 BPM)

in vec2 uv;
flat in vec4 beat;   // see screenquad.vert
flat in vec4 pixel;

out vec4 fragColor;

const vec3 luma = vec3(0.2126, 0.7152, 0.0722);
const vec3 flashColor = vec3(1.0, 0.55, 0.25);
const vec3 hotPush = vec3(0.25, 0.06, -0.06);

// Keeps a sampling point on the picture: the source repeats at its edges, and a coordinate of
// exactly 1 would wrap round to the opposite side. The margin stays inside the last texel for
// pictures up to 20000 pixels across.
vec2 inside(vec2 p) {
  return clamp(p, 0.00005, 0.99995);
}

void main() {
  float wave = abs(fract(uv.y * 24.0 + time * 1.5) - 0.5) * 4.0 - 1.0;  // triangle, -1 .. 1
  vec2 p = vec2(uv.x + wave * 1.5 * pixel.x * pixel.z, uv.y);

  vec3 color = texture(renderedTexture, inside(p)).rgb;

  // Hot grade: warm tint, and the brighter a part the more it leans from red to orange.
  float l = min(dot(color, luma), 1.0);
  color = color * vec3(1.15, 0.95, 0.75) + l * (1.0 - l) * hotPush;

  float downbeat = beat.z < 0.25 ? 1.0 : 0.0;
  float flash = beat.y * beat.y * (0.15 + 0.25 * downbeat);
  color += (l - l * l) * (0.3 + flash) * flashColor * 1.2;
  if (lookMix != 0.0) color = mix(color, texture(renderedTexture, uv).rgb, lookMix);
  fragColor = vec4(color, 1.0);
}
