#version 330 core
// Caption picture, blended over the scene with SRC_ALPHA, ONE_MINUS_SRC_ALPHA.
// The picture's top row sits at v = 0 while the quad's v = 0 is the bottom of the screen,
// so v is flipped to show it upright.

uniform sampler2D renderedTexture;  // texture unit 0; non-premultiplied RGBA
uniform float captionFadeOut;       // 0 (GL's initial value): the picture as it is; 1: gone

in vec2 uv;
out vec4 fragColor;

void main() {
  vec4 picture = texture(renderedTexture, vec2(uv.x, 1.0 - uv.y));
  fragColor = vec4(picture.rgb, picture.a * (1.0 - captionFadeOut));
}
