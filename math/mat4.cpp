#include "math/mat4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.141592653589793;

// Radians from the rotation constructors' argument: float(double(a) * pi / 180) in degrees mode,
// the product formed before the division.
float angleInRadians(float angle, bool inDegrees) {
  if (!inDegrees) return angle;
  return static_cast<float>(static_cast<double>(angle) * kPi / 180.0);
}

float cosOf(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }
float sinOf(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }

// A permutation of N column indices and whether it is odd.
template <int N>
struct Permutation {
  std::array<int, N> column{};
  bool odd = false;
};

// All permutations of 0..N-1 in lexicographic order: the term order of the determinant sums.
template <int N, int Count>
constexpr std::array<Permutation<N>, Count> permutationsOf() {
  std::array<Permutation<N>, Count> out{};
  std::array<int, N> p{};
  for (int i = 0; i < N; ++i) p[i] = i;
  for (int k = 0; k < Count; ++k) {
    int inversions = 0;
    for (int i = 0; i < N; ++i)
      for (int j = i + 1; j < N; ++j)
        if (p[i] > p[j]) ++inversions;
    out[k] = Permutation<N>{p, inversions % 2 == 1};
    std::next_permutation(p.begin(), p.end());
  }
  return out;
}

constexpr auto kPermutations4 = permutationsOf<4, 24>();
constexpr auto kPermutations3 = permutationsOf<3, 6>();

float at(const Mat4& a, int row, int column) { return a.m[4 * row + column]; }

// Full 24-term expansion: each term the product of one element per row (rows 0..3, multiplied
// left to right), terms added or subtracted left to right, all in float.
float determinant(const Mat4& a) {
  float d = 0.0f;
  for (const auto& p : kPermutations4) {
    const float term =
        at(a, 0, p.column[0]) * at(a, 1, p.column[1]) * at(a, 2, p.column[2]) * at(a, 3, p.column[3]);
    d = p.odd ? d - term : d + term;
  }
  return d;
}

// Cofactor of element (row, column): (-1)^(row+column) times the 3x3 minor without that row and
// column, the minor expanded into six products in the same order as the 4x4 determinant.
float cofactor(const Mat4& a, int row, int column) {
  int rows[3];
  int columns[3];
  for (int i = 0, r = 0, c = 0; i < 4; ++i) {
    if (i != row) rows[r++] = i;
    if (i != column) columns[c++] = i;
  }
  float minor = 0.0f;
  for (const auto& p : kPermutations3) {
    const float term = at(a, rows[0], columns[p.column[0]]) * at(a, rows[1], columns[p.column[1]]) *
                       at(a, rows[2], columns[p.column[2]]);
    minor = p.odd ? minor - term : minor + term;
  }
  return (row + column) % 2 == 0 ? minor : -minor;
}

}  // namespace

Mat4 Mat4::identity() {
  Mat4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

Mat4 Mat4::translation(float x, float y, float z) {
  Mat4 r = identity();
  r.m[3] = x;
  r.m[7] = y;
  r.m[11] = z;
  return r;
}

Mat4 Mat4::scaling(float sx, float sy, float sz) {
  Mat4 r = identity();
  r.m[0] *= sx;
  r.m[5] *= sy;
  r.m[10] *= sz;
  return r;
}

Mat4 Mat4::rotationX(float angle, bool inDegrees) {
  const float a = angleInRadians(angle, inDegrees);
  const float c = cosOf(a);
  const float s = sinOf(a);
  Mat4 r = identity();
  r.m[5] = c;
  r.m[6] = -s;
  r.m[9] = s;
  r.m[10] = c;
  return r;
}

Mat4 Mat4::rotationY(float angle, bool inDegrees) {
  const float a = angleInRadians(angle, inDegrees);
  const float c = cosOf(a);
  const float s = sinOf(a);
  Mat4 r = identity();
  r.m[0] = c;
  r.m[2] = s;
  r.m[8] = -s;
  r.m[10] = c;
  return r;
}

Mat4 Mat4::rotationZ(float angle, bool inDegrees) {
  const float a = angleInRadians(angle, inDegrees);
  const float c = cosOf(a);
  const float s = sinOf(a);
  Mat4 r = identity();
  r.m[0] = c;
  r.m[1] = -s;
  r.m[4] = s;
  r.m[5] = c;
  return r;
}

Mat4 Mat4::product(const Mat4& b) const {
  const Mat4 bt = transposed(b);
  Mat4 r;
  for (int i = 0; i < 4; ++i) {
    const float* row = &m[4 * i];
    for (int j = 0; j < 4; ++j) {
      const float* column = &bt.m[4 * j];
      r.m[4 * i + j] = row[0] * column[0] + row[1] * column[1] + row[2] * column[2] + row[3] * column[3];
    }
  }
  return r;
}

Mat4 Mat4::scalarProduct(float s) const {
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = m[i] * s;
  return r;
}

Mat4 Mat4::transposed(Mat4 a) {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) r.m[4 * row + column] = a.m[4 * column + row];
  return r;
}

Mat4 Mat4::inverse(Mat4 a) {
  const float d = determinant(a);
  if (d == 0.0f) {  // a NaN determinant is not 0 and goes on to the division
    std::printf("Determinant was zero.\n");
    return a;
  }
  const float invD = static_cast<float>(1.0 / static_cast<double>(d));
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[4 * i + j] = cofactor(a, j, i) * invD;
  return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 center, Vec3 up) {
  const Vec3 u = normalized(up);
  const Vec3 f = normalized(eye - center);  // the camera's +Z axis, towards the eye
  const Vec3 r = normalized(cross(u, f));   // +X
  const Vec3 v = cross(f, r);               // +Y, unit length since f and r are orthonormal
  Mat4 out;
  const Vec3 rows[3] = {r, v, f};
  for (int i = 0; i < 3; ++i) {
    out.m[4 * i + 0] = rows[i].x;
    out.m[4 * i + 1] = rows[i].y;
    out.m[4 * i + 2] = rows[i].z;
    out.m[4 * i + 3] = -dot(rows[i], eye);
  }
  out.m[15] = 1.0f;
  return out;
}

Mat4 Mat4::perspective(float fovy, float aspect, float near, float far) {
  const float h = static_cast<float>(static_cast<double>(fovy) * 0.5 * kPi / 180.0);
  const float t = static_cast<float>(std::tan(static_cast<double>(h)));
  const float f = 1.0f / t;
  Mat4 r;
  r.m[0] = static_cast<float>(static_cast<double>(f / aspect) * 0.5);
  r.m[5] = f;
  r.m[10] = (near + far) / (near - far);
  const float depth = near - far;
  r.m[11] = static_cast<float>(static_cast<double>(near) * 2.0 * static_cast<double>(far) /
                               static_cast<double>(depth));
  r.m[14] = -1.0f;
  return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
  float out[4];
  for (int i = 0; i < 4; ++i) {
    const float* row = &a.m[4 * i];
    out[i] = row[0] * v.x + row[1] * v.y + row[2] * v.z + row[3] * v.w;
  }
  return Vec4{out[0], out[1], out[2], out[3]};
}
