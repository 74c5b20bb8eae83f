#pragma once
// Vec3 and Vec4: plain float vectors. Vec4 is four consecutive floats so it can be handed to
// glUniform4fv as a pointer. Defaults are all zeros.

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  const float* data() const { return &x; }
};
static_assert(sizeof(Vec4) == 16, "Vec4 must be four packed floats");

// Vector helpers. Sums and products in float; the square root in double on the widened
// float sum, rounded back to float.
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
float dot(Vec3 a, Vec3 b);         // a.x*b.x + a.y*b.y + a.z*b.z, left to right in float
Vec3 cross(Vec3 a, Vec3 b);        // right-handed
float length(Vec3 v);              // float(sqrt(double(x*x + y*y + z*z)))
Vec3 normalized(Vec3 v);           // each component divided by length(v)
