#pragma once
// Mat4: sixteen floats stored row by row, m[4*r + c] = row r, column c. Column vectors:
// a point p becomes M·(p, 1); a translation sits in m[3], m[7], m[11]. Shaders receive a
// Mat4 through glUniformMatrix4fv(location, 1, GL_TRUE, m).
//
// Precision: every stored value, sum and product is float. sqrt/sin/cos/tan run in double
// on the float argument widened to double and are rounded back; pi is 3.141592653589793.
#include "math/vec.h"

// Pass as the rotation constructors' flag: Mat4::rotationZ(90, degrees).
inline constexpr bool degrees = true;
inline constexpr bool radians = false;

struct Mat4 {
  float m[16] = {};  // default: all zeros, not the identity

  static Mat4 identity();
  static Mat4 translation(float x, float y, float z);
  static Mat4 scaling(float sx, float sy, float sz);
  // Right-handed rotations; with inDegrees the angle becomes float(double(a) * pi / 180).
  static Mat4 rotationX(float angle, bool inDegrees = false);
  static Mat4 rotationY(float angle, bool inDegrees = false);
  static Mat4 rotationZ(float angle, bool inDegrees = false);

  // this·b (b acts first on a column vector). b is transposed into a temporary and every
  // element is the float dot product of a row of this with a row of that transpose.
  Mat4 product(const Mat4& b) const;
  Mat4 scalarProduct(float s) const;
  static Mat4 transposed(Mat4 a);
  // Adjugate over determinant; a determinant of exactly 0 prints "Determinant was zero.\n"
  // to standard output and returns the argument unchanged.
  static Mat4 inverse(Mat4 a);
  static Mat4 lookAt(Vec3 eye, Vec3 center, Vec3 up);
  // fovy: full vertical angle in degrees. m[0] carries the extra factor 0.5.
  static Mat4 perspective(float fovy, float aspect, float near, float far);
};

// a·v for a column vector v: element i is row i of a dotted with v, left to right in float.
Vec4 operator*(const Mat4& a, Vec4 v);
