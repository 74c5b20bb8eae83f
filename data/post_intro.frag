#version 330 core
// Intro look: a fade-in from black over the first four beats, then film grain, a soft
// vignette and a warm tint, with a small exposure kick on every beat.

uniform sampler2D renderedTexture;
uniform vec2 resolution;  // output size, pixels
uniform float time;       // beats since the section start (150 BPM)

in vec2 uv;
out vec4 fragColor;

const float fadeBeats = 4.0;
const float exposure = 1.3;       // makes up for the vignette's darker corners
const float vignetteDepth = 0.35;
const float grainAmount = 0.045;
const vec3 tint = vec3(1.06, 1.0, 0.92);

float hash(uvec3 v) {
  uint h = v.x * 1973u + v.y * 9277u + v.z * 26699u;
  h = (h ^ (h >> 13u)) * 1274126177u;
  return float(h & 0xffffu) * (1.0 / 65535.0);
}

void main() {
  vec3 color = texelFetch(renderedTexture, ivec2(uv * vec2(textureSize(renderedTexture, 0))), 0).rgb;

  float beatPulse = exp(-fract(time) * 5.0);
  vec2 centred = (uv - 0.5) * vec2(resolution.x / resolution.y, 1.0);
  float vignette = 1.0 - vignetteDepth * dot(centred, centred);
  color *= tint * vignette * (exposure + 0.12 * beatPulse);

  // Grain changes twelve times a beat and fades out in the highlights.
  float grain = hash(uvec3(gl_FragCoord.xy, uint(max(time, 0.0) * 12.0))) - 0.5;
  color += grain * grainAmount * (1.0 - 0.6 * min(color, 1.0));

  float fade = smoothstep(0.0, fadeBeats, time);
  fragColor = vec4(color * fade, 1.0);
}
