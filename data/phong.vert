#version 330 core
// Lit mesh vertex stage. Matrices arrive row by row with transpose GL_TRUE, so they are
// ordinary column-major matrices here: clip = projMat * viewMat * modelMat * vPosition.

uniform mat4 modelMat;
uniform mat4 viewMat;
uniform mat4 projMat;

in vec4 vPosition;  // object space, w = 1
in vec4 vNormal;    // stored cylinder normal: (cos, 1, sin, 1) on both rings, (0, +-1, 0, 1) at the cap centres

out vec3 objectPos;        // object-space position; |y| = 1 exactly on the caps
out vec2 radialDir;        // horizontal part of the stored normal: the ring's outward direction
out vec3 worldPos;
flat out mat3 normalToWorld;  // inverse transpose of modelMat's linear part

void main() {
  vec4 world = modelMat * vPosition;
  worldPos = world.xyz;
  objectPos = vPosition.xyz;
  radialDir = vNormal.xz;
  // The meshes are scaled non-uniformly (towers, bars, the floor disc), so normals need the
  // inverse transpose; "normalMat" is the identity in every draw and is therefore not used.
  normalToWorld = transpose(inverse(mat3(modelMat)));
  gl_Position = projMat * viewMat * world;
}
