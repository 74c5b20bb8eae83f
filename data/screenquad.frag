#version 330 core
// Plain copy: at equal sizes every pixel centre samples exactly its own texel (GL_NEAREST).

uniform sampler2D renderedTexture;

in vec2 uv;
out vec4 fragColor;

void main() {
  fragColor = vec4(texture(renderedTexture, uv).rgb, 1.0);
}
