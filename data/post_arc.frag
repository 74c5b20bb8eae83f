#version 330 core
// Arc look: a green phosphor screen. Scanlines, a brighter roll bar that sweeps down once per
// beat and a flicker on the beat. One tap.

uniform sampler2D renderedTexture;
uniform float lookMix;  // 0 (GL's initial value): the look as designed; m: m of the way to the plain picture

in vec2 uv;
flat in vec4 beat;   // see screenquad.vert
flat in vec4 pixel;

out vec4 fragColor;

const vec3 phosphor = vec3(0.6, 1.15, 0.75);
const vec3 luma = vec3(0.2126, 0.7152, 0.0722);
const float scanlineDepth = 0.25;
const float scanlinePixels = 3.0;  // rows per scanline in a 1080-row frame; at least 2

void main() {
  vec3 color = texture(renderedTexture, uv).rgb;

  float l = min(dot(color, luma), 1.0);
  color = mix(color, l * phosphor, 0.55) + (l - l * l) * (0.4 + 0.15 * beat.y);

  // Triangle-wave scanlines: darkest between rows of light.
  float row = fract(gl_FragCoord.y / max(scanlinePixels * pixel.z, 2.0));
  float scanline = 1.0 - scanlineDepth * abs(row * 2.0 - 1.0);
  float roll = max(1.0 - abs(uv.y - (1.0 - beat.x)) * 8.0, 0.0);
  color *= scanline * (1.08 + 0.2 * roll * roll);
  if (lookMix != 0.0) color = mix(color, texture(renderedTexture, uv).rgb, lookMix);
  fragColor = vec4(color, 1.0);
}
