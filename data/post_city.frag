#version 330 core
// City look: a cold grade (blue shadows, cyan-white highlights, firmer contrast) and, right
// after each bar start and on the off-beat of every fourth beat, a short glitch that cuts the
// picture into horizontal bands and shifts some of them sideways with their red and blue
// split apart. One tap outside a glitch, three inside.

uniform sampler2D renderedTexture;
uniform vec2 resolution;  // output size, pixels
uniform float time;       // beats since the section start (150 BPM)

in vec2 uv;
out vec4 fragColor;

const vec3 luma = vec3(0.2126, 0.7152, 0.0722);
const vec3 shadowTint = vec3(0.7, 0.9, 1.4);
const vec3 highlightTint = vec3(0.85, 1.05, 1.15);
const float bands = 24.0;
const float glitchBeats = 0.3;  // length of a glitch

float hash(vec2 v) {
  uvec2 u = uvec2(ivec2(v) + 65536);
  uint h = u.x * 1973u + u.y * 9277u;
  h = (h ^ (h >> 13u)) * 1274126177u;
  return float((h ^ (h >> 16u)) & 0xffffu) * (1.0 / 65535.0);
}

vec3 tap(vec2 p, ivec2 size) {
  return texelFetch(renderedTexture, clamp(ivec2(p), ivec2(0), size - 1), 0).rgb;
}

void main() {
  ivec2 size = textureSize(renderedTexture, 0);
  vec2 p = uv * vec2(size);
  float beat = floor(time);
  float beatPhase = time - beat;
  float beatPulse = exp(-beatPhase * 4.0);

  // Glitch windows: the first beats of each 8-beat bar and the half beat after every 4th beat.
  float sinceBar = mod(time, 8.0);
  float sinceOffbeat = mod(time - 3.5, 4.0);
  float glitch = max(step(sinceBar, glitchBeats), step(sinceOffbeat, glitchBeats * 0.5));

  vec3 color;
  float band = floor(uv.y * bands + hash(vec2(beat, 7.0)) * 3.0);
  float pick = hash(vec2(band, beat));
  if (glitch > 0.0 && pick > 0.55) {
    float shift = (pick - 0.55) * 2.2 * (hash(vec2(band, beat + 91.0)) - 0.5) * float(size.x) * 0.12;
    float split = 6.0 * resolution.y / 1080.0;
    vec2 q = p + vec2(shift, 0.0);
    color = vec3(tap(q + vec2(split, 0.0), size).r, tap(q, size).g, tap(q - vec2(split, 0.0), size).b);
    color *= 1.15;
  } else {
    color = tap(p, size);
  }

  float l = dot(color, luma);
  vec3 graded = mix(color * shadowTint, color * highlightTint + vec3(0.05, 0.08, 0.1) * l, smoothstep(0.1, 0.6, l));
  graded = graded * (1.2 + 0.1 * beatPulse) + vec3(0.0, 0.008, 0.02);
  fragColor = vec4(graded, 1.0);
}
