/*
 * Float arithmetic on Vec3 by value; normalized builds on length.
 */
#include "math/vec.h"

#include <cmath>

Vec3 operator+(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

Vec3 operator-(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(Vec3 a, Vec3 b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float length(Vec3 v) {
  const float squares = v.x * v.x + v.y * v.y + v.z * v.z;
  return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

// Needs a non-zero length: for a zero vector each component is 0/0, which gives NaN. The result is
// not checked here.
Vec3 normalized(Vec3 v) {
  const float len = length(v);
  return Vec3{v.x / len, v.y / len, v.z / len};
}
