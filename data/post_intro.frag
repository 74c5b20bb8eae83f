#version 330 core
// Intro look: a fade-in from black over the first four beats, then film grain, a soft
// vignette and a warm tint, with the dark tones lifted a little more on every beat.

uniform sampler2D renderedTexture;
uniform float lookMix;  // 0 (GL's initial value): the look as designed; m: m of the way to the plain picture
uniform float time;  // beats since the section start (150 BPM)

in vec2 uv;
flat in vec4 beat;   // see screenquad.vert
flat in vec4 pixel;

out vec4 fragColor;

const float fadeBeats = 4.0;
const float vignetteDepth = 0.35;
const float grainAmount = 0.05;
const vec3 tint = vec3(1.06, 1.0, 0.9);

const vec3 luma = vec3(0.2126, 0.7152, 0.0722);

void main() {
  vec3 color = texture(renderedTexture, uv).rgb;
  // Lift of the middle tones: l - l^2 is 0 at black and white.
  float l = min(dot(color, luma), 1.0);
  color += (l - l * l) * (0.5 + 0.2 * beat.y);

  vec2 centred = (uv - 0.5) * vec2(pixel.w, 1.0);
  color *= tint * (1.0 - vignetteDepth * dot(centred, centred));

  // Grain: a new pattern twelve times a beat.
  uvec2 p = uvec2(gl_FragCoord.xy);
  uint h = p.x * 1973u + p.y * 9277u + uint(max(time, 0.0) * 12.0) * 26699u;
  h = (h ^ (h >> 13u)) * 1274126177u;
  color += (float(h >> 16u) * (1.0 / 65535.0) - 0.5) * grainAmount;

  vec3 graded = color * smoothstep(0.0, fadeBeats, time);
  if (lookMix != 0.0) graded = mix(graded, texture(renderedTexture, uv).rgb, lookMix);
  fragColor = vec4(graded, 1.0);
}
