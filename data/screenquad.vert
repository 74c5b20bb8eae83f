#version 330 core
// Full-screen quad: corners already in clip space, uv (0, 0) at the lower left.
// Also works out, once per vertex instead of once per pixel, the beat envelope and pixel
// sizes that the post-processing looks share; passes that set neither "time" nor
// "resolution" (the copy, the captions) do not read them.

uniform vec2 resolution;  // output size, pixels
uniform float time;       // beats since the section start (150 BPM)

in vec4 vPosition;
in vec4 vNormal;  // part of the quad's vertex format; not read
in vec2 vUv;

out vec2 uv;
flat out vec4 beat;   // x: phase in the beat [0, 1); y: pulse exp(-4 x), 1 on the beat;
                      // z: phase in the four-beat bar [0, 1); w: beat number floor(time)
flat out vec4 pixel;  // xy: one pixel in uv units; z: pixels per 1080p pixel; w: width / height

void main() {
  uv = vUv;
  float whole = floor(time);
  float phase = time - whole;
  beat = vec4(phase, exp(-4.0 * phase), fract(time * 0.25), whole);
  vec2 size = max(resolution, vec2(1.0));
  pixel = vec4(1.0 / size, size.y / 1080.0, size.x / size.y);
  gl_Position = vPosition;
}
