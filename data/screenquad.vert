#version 330 core
// Full-screen quad: corners already in clip space, uv (0, 0) at the lower left.

in vec4 vPosition;
in vec4 vNormal;  // part of the quad's vertex format; not read
in vec2 vUv;

out vec2 uv;

void main() {
  uv = vUv;
  gl_Position = vPosition;
}
