#version 330 core
// Branching tree look: a warm bloom and a warm grade. Bright parts bleed into four
// neighbours on a cross that turns slowly; the bloom breathes with the beat.

uniform sampler2D renderedTexture;
uniform vec2 resolution;  // output size, pixels
uniform float time;       // beats since the section start (150 BPM)

in vec2 uv;
out vec4 fragColor;

const float threshold = 0.2;
const vec3 bloomTint = vec3(1.25, 0.8, 0.45);
const vec3 grade = vec3(1.12, 1.02, 0.86);
const vec3 shadowLift = vec3(0.025, 0.012, 0.0);
const vec3 luma = vec3(0.2126, 0.7152, 0.0722);

vec3 tap(vec2 p, ivec2 size) {
  return texelFetch(renderedTexture, clamp(ivec2(p), ivec2(0), size - 1), 0).rgb;
}

vec3 brightPart(vec3 c) {
  float l = dot(c, luma);
  return c * (max(l - threshold, 0.0) / max(l, 1e-4));
}

void main() {
  ivec2 size = textureSize(renderedTexture, 0);
  vec2 p = uv * vec2(size);
  float beatPulse = exp(-fract(time) * 3.0);
  float angle = time * 0.15;
  vec2 arm = vec2(cos(angle), sin(angle)) * (5.0 + 3.0 * beatPulse) * resolution.y / 1080.0;

  vec3 color = tap(p, size);
  vec3 bloom = brightPart(tap(p + arm, size)) + brightPart(tap(p - arm, size))
             + brightPart(tap(p + vec2(-arm.y, arm.x), size)) + brightPart(tap(p - vec2(-arm.y, arm.x), size));
  bloom = (bloom * 0.25 + brightPart(color) * 0.5) * (0.9 + 0.6 * beatPulse);

  color = color * grade * 1.12 + bloom * bloomTint + shadowLift;
  fragColor = vec4(color, 1.0);
}
