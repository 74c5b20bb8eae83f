#include "math/camera.h"

Camera::Camera(Vec3 eye, Vec3 target, Vec3 up) {
  // Vertical field of view 35 degrees, aspect factor height / width = 0.75, near 1, far 1000.
  projection = Mat4::perspective(35.0f, height / width, 1.0f, 1000.0f);
  update(eye, target, up);
}

void Camera::update(Vec3 eye, Vec3 target, Vec3 up) {
  this->eye = eye;
  forward = target - eye;
  this->up = up;
  right = cross(forward, this->up);  // from the vectors before normalisation
  this->up = normalized(this->up);
  forward = normalized(forward);
  right = normalized(right);
  view = Mat4::lookAt(this->eye, this->eye + forward, this->up);
}
