#version 330 core
// Lit mesh fragment stage: the colour lit for the face this fragment lies on (phong.vert).

in vec3 sideColor;
in vec3 capColor;
in float objectY;

out vec4 fragColor;

void main() {
  fragColor = vec4(abs(objectY) > 0.9999 ? capColor : sideColor, 1.0);
}
