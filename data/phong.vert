#version 330 core
// Lit mesh vertex stage. Matrices arrive row by row with transpose GL_TRUE, so they are
// ordinary column-major matrices here: clip = projMat * viewMat * modelMat * vPosition.
//
// Lighting: Phong's model (emission, diffuse and specular) from a point light and a spot light,
// evaluated per vertex and interpolated; the fragment stage only picks the result.
//
// Normals: the cylinder's stored normals are not surface normals (the side normals are
// (cos, 1, sin) on both rings, and the rim vertices are shared by the side and the caps), so
// every vertex is lit twice: with the side normal (the ring's outward direction, the stored
// normal's x and z) and with the cap normal (+-Y by the vertex's own height). The fragment
// stage keeps the cap result where the object-space height is exactly +-1 and the side
// result elsewhere. Both normals are carried to world space by the inverse transpose of
// modelMat, since the meshes are scaled non-uniformly (towers, bars, the floor disc);
// "normalMat" is the identity in every draw and is not used.

uniform mat4 modelMat;
uniform mat4 viewMat;
uniform mat4 projMat;
uniform vec4 lightAmb;        // point light colours
uniform vec4 lightDiff;
uniform vec4 lightSpec;
uniform vec4 lightPos;        // world position of the point light (w ignored)
uniform float shininess;      // Phong exponent
uniform vec4 spotPos;         // world position of the spot light (w ignored)
uniform vec4 spotLookAtPnt;   // point on the spot's axis
uniform float spotAngAtten;   // spot exponent on the cosine of the angle off the axis
uniform float spotConeAngle;  // half-angle of the cone, degrees
uniform vec4 camPos;          // eye position in xyz (w carries an unrelated value)
uniform vec4 materialAmb;     // emitted colour; values above 1 roll off toward white
uniform vec4 materialDiff;
uniform vec4 materialSpec;

in vec4 vPosition;  // object space, w = 1
in vec4 vNormal;    // stored cylinder normal, see above

out vec3 sideColor;
out vec3 capColor;
out float objectY;  // +-1 exactly on the caps

const vec3 backdrop = vec3(0.09, 0.05, 0.06);  // the frame's clear colour
const float diffuseGain = 2.5;  // the scenes' diffuse colours are about 0.05
const float specularGain = 1.0;
const float spotGain = 1.0;     // the spot adds a pool of light round its axis
const float knee = 0.8;         // channels above it are compressed toward 1, keeping the hue
const float fogStart = 14.0;    // world units from the eye
const float fogDensity = 0.03;  // per world unit beyond fogStart
const float fogMax = 0.55;

// Light leaving the surface toward the eye e for the world normal n (not normalised; zero at
// the cap centres' side normal, which is never shown).
vec3 shade(vec3 n, vec3 e, vec3 l, vec3 s, float spotFactor) {
  float length2 = dot(n, n);
  n = length2 > 0.0 ? n * inversesqrt(length2) : vec3(0.0, 1.0, 0.0);
  float facing = dot(n, e);
  if (facing < 0.0) {  // seen from inside a cylinder
    n = -n;
    facing = -facing;
  }
  float lambert = max(dot(n, l), 0.0);
  float diffuse = lambert + spotFactor * spotGain * max(dot(n, s), 0.0);
  float specular = lambert > 0.0 ? pow(max(dot(reflect(-l, n), e), 0.0), max(shininess, 1.0)) : 0.0;
  // Emission brightens toward the silhouette, as light leaving a glowing tube does.
  float rim = (1.0 - facing) * (1.0 - facing);
  vec3 color = materialAmb.rgb * lightAmb.rgb * (0.8 + 0.9 * rim)
             + materialDiff.rgb * lightDiff.rgb * (diffuse * diffuseGain)
             + materialSpec.rgb * lightSpec.rgb * (specular * specularGain);
  // Soft shoulder above the knee: hot glows keep their colour instead of clipping to white.
  vec3 over = max(color - knee, 0.0);
  return min(color, knee) + over / (1.0 + over * (1.0 / (1.0 - knee)));
}

void main() {
  vec4 world = modelMat * vPosition;
  vec3 toEye = camPos.xyz - world.xyz;
  vec3 e = normalize(toEye);
  vec3 l = normalize(lightPos.xyz - world.xyz);
  vec3 s = normalize(spotPos.xyz - world.xyz);
  float cosOffAxis = dot(-s, normalize(spotLookAtPnt.xyz - spotPos.xyz));
  float spotFactor = cosOffAxis >= cos(radians(spotConeAngle)) ? pow(max(cosOffAxis, 0.0), spotAngAtten) : 0.0;
  float fog = fogMax * (1.0 - exp(-max(length(toEye) - fogStart, 0.0) * fogDensity));

  mat3 normalMatrix = transpose(inverse(mat3(modelMat)));
  sideColor = mix(shade(normalMatrix * vec3(vNormal.x, 0.0, vNormal.z), e, l, s, spotFactor), backdrop, fog);
  capColor = mix(shade(normalMatrix * vec3(0.0, sign(vPosition.y), 0.0), e, l, s, spotFactor), backdrop, fog);
  objectY = vPosition.y;
  gl_Position = projMat * viewMat * world;
}
