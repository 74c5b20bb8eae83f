#version 330 core
// Chromatic aberration: red and blue pulled apart along the line from the screen centre,
// the split breathing with the beat (widest on the beat, narrow between beats) and growing
// toward the edges, so text in the middle stays crisp. Three taps.

uniform sampler2D renderedTexture;
uniform vec2 resolution;  // output size, pixels
uniform float time;       // beats since the section start (150 BPM)

in vec2 uv;
out vec4 fragColor;

vec3 tap(vec2 p, ivec2 size) {
  return texelFetch(renderedTexture, clamp(ivec2(p), ivec2(0), size - 1), 0).rgb;
}

void main() {
  ivec2 size = textureSize(renderedTexture, 0);
  vec2 p = uv * vec2(size);
  float beatPulse = exp(-fract(time) * 3.5);
  vec2 fromCentre = (uv - 0.5) * vec2(resolution.x / resolution.y, 1.0);
  float splitPixels = (1.5 + 7.0 * beatPulse) * (0.35 + 1.3 * length(fromCentre)) * resolution.y / 1080.0;
  vec2 offset = normalize(fromCentre + vec2(1e-5, 0.0)) * splitPixels;

  vec3 color = vec3(tap(p + offset, size).r, tap(p, size).g, tap(p - offset, size).b);
  fragColor = vec4(color * (1.08 + 0.08 * beatPulse), 1.0);
}
