#version 330 core
// Spiral chains look: a glow around the bright parts that swells on every beat, cool blue.
// Five taps: the pixel and four diagonal neighbours whose distance grows with the pulse.

uniform sampler2D renderedTexture;
uniform vec2 resolution;  // output size, pixels
uniform float time;       // beats since the section start (150 BPM)

in vec2 uv;
out vec4 fragColor;

const float threshold = 0.25;   // luminance above which a tap contributes glow
const vec3 glowTint = vec3(0.7, 0.9, 1.3);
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
  float beatPulse = exp(-fract(time) * 4.0);
  float radius = (3.0 + 7.0 * beatPulse) * resolution.y / 1080.0;

  vec3 color = tap(p, size);
  vec3 glow = brightPart(tap(p + vec2(radius, radius), size))
            + brightPart(tap(p + vec2(-radius, radius), size))
            + brightPart(tap(p + vec2(radius, -radius), size))
            + brightPart(tap(p + vec2(-radius, -radius), size));
  glow *= 0.25 * (0.8 + 1.2 * beatPulse);

  color = color * (1.1 + 0.08 * beatPulse) + glow * glowTint + brightPart(color) * 0.3;
  fragColor = vec4(color, 1.0);
}
