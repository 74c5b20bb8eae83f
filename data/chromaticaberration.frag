#version 330 core
// Chromatic aberration: red and blue pulled apart along the line from the screen centre,
// the split breathing with the beat (widest on the beat) and growing toward the edges, so
// text in the middle stays crisp. Three taps.

uniform sampler2D renderedTexture;
uniform float lookMix;  // 0 (GL's initial value): the look as designed; m: m of the way to the plain picture

in vec2 uv;
flat in vec4 beat;   // see screenquad.vert
flat in vec4 pixel;

out vec4 fragColor;

const vec3 luma = vec3(0.2126, 0.7152, 0.0722);

// Keeps a sampling point on the picture: the source repeats at its edges, and a coordinate of
// exactly 1 would wrap round to the opposite side. The margin stays inside the last texel for
// pictures up to 20000 pixels across.
vec2 inside(vec2 p) {
  return clamp(p, 0.00005, 0.99995);
}

void main() {
  // At the edge of the frame the split is 2 to 11 pixels of a 1080-row frame.
  vec2 offset = (uv - 0.5) * pixel.xy * pixel.z * (4.0 + 18.0 * beat.y);
  vec3 color = vec3(texture(renderedTexture, inside(uv + offset)).r, texture(renderedTexture, uv).g,
                    texture(renderedTexture, inside(uv - offset)).b);
  float l = min(dot(color, luma), 1.0);
  vec3 graded = color + (l - l * l) * (0.3 + 0.1 * beat.y);
  if (lookMix != 0.0) graded = mix(graded, texture(renderedTexture, uv).rgb, lookMix);
  fragColor = vec4(graded, 1.0);
}
