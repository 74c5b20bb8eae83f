#version 330 core
// Greetings look, one greeting per four beats: each step opens with a soft white flash and a
// slight zoom that settles, the colour returns from a washed-out pastel, and a gentle glow
// keeps the letters clear.

uniform sampler2D renderedTexture;
uniform vec2 resolution;  // output size, pixels
uniform float time;       // beats since the section start (150 BPM)

in vec2 uv;
out vec4 fragColor;

const vec3 luma = vec3(0.2126, 0.7152, 0.0722);
const float stepBeats = 4.0;

vec3 tap(vec2 p, ivec2 size) {
  return texelFetch(renderedTexture, clamp(ivec2(p), ivec2(0), size - 1), 0).rgb;
}

void main() {
  ivec2 size = textureSize(renderedTexture, 0);
  float stepPhase = fract(time / stepBeats);  // 0 .. 1 through the greeting
  float settle = (1.0 - stepPhase) * (1.0 - stepPhase) * (1.0 - stepPhase);
  float beatPulse = exp(-fract(time) * 5.0);

  vec2 zoomed = 0.5 + (uv - 0.5) / (1.0 + 0.05 * settle);
  vec2 p = zoomed * vec2(size);
  float spread = 3.0 * resolution.y / 1080.0;
  vec3 color = tap(p, size);
  vec3 halo = 0.5 * (tap(p + vec2(spread, -spread), size) + tap(p - vec2(spread, -spread), size));
  color = max(color, halo * 0.8) * (1.15 + 0.06 * beatPulse);

  float l = dot(color, luma);
  vec3 pastel = mix(vec3(l), color, 0.4) * 1.2 + 0.12;
  color = mix(color, pastel, settle);
  color += vec3(0.9, 0.95, 1.0) * 0.35 * pow(max(1.0 - stepPhase * 6.0, 0.0), 2.0);  // step flash
  fragColor = vec4(color, 1.0);
}
