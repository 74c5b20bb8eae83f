#version 330 core
// Cylinder field look: a hot orange grade, heat shimmer and flashes on the beat, strongest on
// the first beat of every four. Light also rises: bright parts bleed a little upward.

uniform sampler2D renderedTexture;
uniform vec2 resolution;  // output size, pixels
uniform float time;       // beats since the section start (150 BPM)

in vec2 uv;
out vec4 fragColor;

const vec3 luma = vec3(0.2126, 0.7152, 0.0722);
const vec3 flashColor = vec3(1.0, 0.55, 0.25);

vec3 tap(vec2 p, ivec2 size) {
  return texelFetch(renderedTexture, clamp(ivec2(p), ivec2(0), size - 1), 0).rgb;
}

// Black -> deep red -> orange -> pale yellow.
vec3 heat(float l) {
  return clamp(vec3(l * 2.2, l * l * 1.9 - 0.02, l * l * l * 1.6 - 0.1), 0.0, 1.0);
}

void main() {
  ivec2 size = textureSize(renderedTexture, 0);
  float scale = resolution.y / 1080.0;
  float beatPhase = fract(time);
  float downbeat = step(mod(time, 4.0), 1.0);
  float flash = pow(1.0 - beatPhase, 6.0) * (0.12 + 0.2 * downbeat);

  vec2 p = uv * vec2(size);
  p.x += sin(uv.y * 60.0 + time * 9.0) * 1.5 * scale;  // shimmer, pixels

  vec3 color = tap(p, size);
  vec3 rising = max(tap(p - vec2(0.0, 4.0 * scale), size), tap(p - vec2(0.0, 10.0 * scale), size) * 0.7);
  color = max(color, rising * 0.55);

  float l = dot(color, luma);
  color = mix(color * vec3(1.15, 0.98, 0.8), heat(l * 1.1), 0.4) * 1.15;
  color += flash * flashColor;
  fragColor = vec4(color, 1.0);
}
