#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "geometry/mesh.h"

// Closed cylinder about the Y axis: n ring vertices per ring, the last at angle 2*pi on top
// of the first, so n - 1 sides.
//   vertices: top ring 0..n-1, bottom ring n..2n-1, top centre 2n, bottom centre 2n+1
//             (2n + 2); both rings carry the normal (c, 1, s, 1)
//   indices:  sides j = 0..n-2: j+1, n+j, j, n+j+1, n+j, j+1
//             caps  k = 0..n-2: k+1, k, 2n, n+k+1, n+k, 2n+1          (12(n - 1) in all)
// The step is float, the angle and its cosine and sine double, rounded to float once.
Mesh::Mesh(int segments) {
  const long long n = segments;
  if (n < 1) {
    throw std::invalid_argument("Mesh: a cylinder needs at least 1 ring vertex, got " +
                                std::to_string(segments));
  }
  vertices.resize(static_cast<std::size_t>(2 * n + 2));
  indices.resize(static_cast<std::size_t>(12 * (n - 1)));

  const float step = 1.0f / (static_cast<float>(segments) - 1.0f);
  for (long long i = 0; i < n; ++i) {
    const double angle = (static_cast<double>(i) * 6.283185307179586) * static_cast<double>(step);
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    vertices[i] = MeshVertex{Vec4{c, 1.0f, s, 1.0f}, Vec4{c, 1.0f, s, 1.0f}};
    vertices[n + i] = MeshVertex{Vec4{c, -1.0f, s, 1.0f}, Vec4{c, 1.0f, s, 1.0f}};
  }
  vertices[2 * n] = MeshVertex{Vec4{0.0f, 1.0f, 0.0f, 1.0f}, Vec4{0.0f, 1.0f, 0.0f, 1.0f}};
  vertices[2 * n + 1] = MeshVertex{Vec4{0.0f, -1.0f, 0.0f, 1.0f}, Vec4{0.0f, -1.0f, 0.0f, 1.0f}};

  const auto u = [](long long value) { return static_cast<std::uint32_t>(value); };
  std::size_t at = 0;
  for (long long j = 0; j + 1 < n; ++j) {
    for (std::uint32_t index : {u(j + 1), u(n + j), u(j), u(n + j + 1), u(n + j), u(j + 1)}) {
      indices[at++] = index;
    }
  }
  for (long long k = 0; k + 1 < n; ++k) {
    for (std::uint32_t index : {u(k + 1), u(k), u(2 * n), u(n + k + 1), u(n + k), u(2 * n + 1)}) {
      indices[at++] = index;
    }
  }

  upload();
}
