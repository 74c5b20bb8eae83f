#version 330 core
// Arc look: a green phosphor screen. Scanlines, a short afterglow trailing to the right of
// bright parts, a brighter roll bar that sweeps down once per beat and a flicker on the beat.

uniform sampler2D renderedTexture;
uniform vec2 resolution;  // output size, pixels
uniform float time;       // beats since the section start (150 BPM)

in vec2 uv;
out vec4 fragColor;

const vec3 phosphor = vec3(0.6, 1.15, 0.75);
const vec3 luma = vec3(0.2126, 0.7152, 0.0722);
const float scanlineDepth = 0.22;
const float exposure = 1.3;  // makes up for the scanlines' dark rows

vec3 tap(vec2 p, ivec2 size) {
  return texelFetch(renderedTexture, clamp(ivec2(p), ivec2(0), size - 1), 0).rgb;
}

void main() {
  ivec2 size = textureSize(renderedTexture, 0);
  vec2 p = uv * vec2(size);
  float scale = resolution.y / 1080.0;
  float beatPulse = exp(-fract(time) * 6.0);

  vec3 color = tap(p, size);
  vec3 trail = max(tap(p - vec2(2.0 * scale, 0.0), size) * 0.6, tap(p - vec2(6.0 * scale, 0.0), size) * 0.3);
  color = max(color, trail);

  float l = dot(color, luma);
  color = mix(color, l * phosphor, 0.55);

  float rows = resolution.y / 3.0;  // one scanline every three output rows
  float scanline = 1.0 - scanlineDepth * (0.5 + 0.5 * cos(uv.y * rows * 6.2831853));
  float roll = exp(-abs(uv.y - (1.0 - fract(time))) * 18.0) * 0.18;
  color *= scanline * (exposure + 0.1 * beatPulse + roll);
  fragColor = vec4(color, 1.0);
}
