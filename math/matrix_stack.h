#pragma once
#include <cstddef>
#include <deque>

#include "math/mat4.h"

// Last-in first-out stack of model transforms. Entries live in a deque, so a push never moves
// the entries below it and push(top()) or a push of a reference to the top is safe.
// top/multiply/pop require a non-empty stack; callers guarantee it.
class MatrixStack {
 public:
  void push(const Mat4& m);
  Mat4 top() const;
  void multiply(const Mat4& m);  // top <- top·m
  void pop();
  std::size_t size() const { return entries_.size(); }

 private:
  std::deque<Mat4> entries_;
};
