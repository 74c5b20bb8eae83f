#include "math/matrix_stack.h"

void MatrixStack::push(const Mat4& m) {
  // m may be an entry of this stack; copy it before the deque grows.
  const Mat4 copy = m;
  entries_.push_back(copy);
}

Mat4 MatrixStack::top() const { return entries_.back(); }

void MatrixStack::multiply(const Mat4& m) { entries_.back() = entries_.back().product(m); }

void MatrixStack::pop() { entries_.pop_back(); }
