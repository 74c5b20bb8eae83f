#version 330 core
// Lit mesh fragment stage: a point light, a spot light and the material's ambient colour
// read as light the surface gives off.
//
// Normals: the cylinder's stored normals are not surface normals (the side normals are
// (cos, 1, sin) on both rings, the cap rims share them), so the normal is rebuilt here from
// the shape itself: fragments with |object y| = 1 lie on a cap and face +-Y; every other
// fragment lies on the side and faces along the ring's outward direction, taken from the
// stored normal's x and z and interpolated for round shading. The result is carried to world
// space by the inverse transpose of modelMat (see phong.vert).

uniform vec4 lightAmb;       // point light colours
uniform vec4 lightDiff;
uniform vec4 lightSpec;
uniform vec4 lightPos;       // world position of the point light (w ignored)
uniform float shininess;     // Phong exponent
uniform vec4 spotPos;        // world position of the spot light (w ignored)
uniform vec4 spotLookAtPnt;  // point on the spot's axis
uniform float spotAngAtten;  // spot exponent on the cosine of the angle off the axis
uniform float spotConeAngle; // half-angle of the cone, degrees
uniform vec4 camPos;         // eye position in xyz (w carries an unrelated value)
uniform vec4 materialAmb;    // emitted colour; values above 1 glow white-hot
uniform vec4 materialDiff;
uniform vec4 materialSpec;

in vec3 objectPos;
in vec2 radialDir;
in vec3 worldPos;
flat in mat3 normalToWorld;

out vec4 fragColor;

const vec3 backdrop = vec3(0.09, 0.05, 0.06);  // the frame's clear colour
const float diffuseGain = 2.5;    // the scenes' diffuse colours are about 0.05
const float specularGain = 1.0;
const float spotGain = 1.0;       // the spot adds a pool of light round its axis
const float knee = 0.8;           // channels above it are compressed toward 1, keeping the hue
const float fogStart = 14.0;      // world units from the eye
const float fogDensity = 0.03;    // per world unit beyond fogStart
const float fogMax = 0.55;

vec3 surfaceNormal() {
  vec3 n = abs(objectPos.y) > 0.9999 ? vec3(0.0, sign(objectPos.y), 0.0)
                                     : vec3(radialDir.x, 0.0, radialDir.y);
  return normalize(normalToWorld * n);
}

// Diffuse and specular factors of one light seen from direction toEye.
vec2 shade(vec3 n, vec3 toLight, vec3 toEye) {
  float lambert = max(dot(n, toLight), 0.0);
  float phong = lambert > 0.0 ? pow(max(dot(reflect(-toLight, n), toEye), 0.0), max(shininess, 1.0)) : 0.0;
  return vec2(lambert, phong);
}

void main() {
  vec3 toEye = normalize(camPos.xyz - worldPos);
  vec3 n = surfaceNormal();
  if (dot(n, toEye) < 0.0) n = -n;  // seen from inside a cylinder

  vec2 point = shade(n, normalize(lightPos.xyz - worldPos), toEye);

  vec3 toSpot = normalize(spotPos.xyz - worldPos);
  vec3 spotAxis = normalize(spotLookAtPnt.xyz - spotPos.xyz);
  float cosOffAxis = dot(-toSpot, spotAxis);
  float cosCone = cos(radians(spotConeAngle));
  float spotFactor = cosOffAxis >= cosCone ? pow(max(cosOffAxis, 0.0), spotAngAtten) : 0.0;
  vec2 spot = shade(n, toSpot, toEye) * spotFactor * spotGain;

  // Emission brightens toward the silhouette, as light leaving a glowing tube does.
  float facing = max(dot(n, toEye), 0.0);
  float rim = (1.0 - facing) * (1.0 - facing);
  vec3 color = materialAmb.rgb * lightAmb.rgb * (0.8 + 0.9 * rim)
             + materialDiff.rgb * lightDiff.rgb * (point.x + spot.x) * diffuseGain
             + materialSpec.rgb * lightSpec.rgb * (point.y + spot.y) * specularGain;

  // Soft shoulder: hot glows keep their colour instead of clipping to white.
  vec3 over = max(color - knee, 0.0);
  color = min(color, knee) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));

  float distance = length(camPos.xyz - worldPos);
  float fog = fogMax * (1.0 - exp(-max(distance - fogStart, 0.0) * fogDensity));
  fragColor = vec4(mix(color, backdrop, fog), 1.0);
}
