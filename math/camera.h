#pragma once
#include "math/mat4.h"

// The fixed camera. width/height (800 x 600) only feed the projection's aspect factor
// height / width = 0.75; they are not the window's size.
struct Camera {
  Vec3 eye;
  Vec3 up;       // normalised by update()
  Vec3 forward;  // target - eye, normalised
  Vec3 right;    // forward x up, normalised
  Mat4 view;
  Mat4 projection;
  float width = 800.0f;
  float height = 600.0f;

  Camera(Vec3 eye, Vec3 target, Vec3 up);
  void update(Vec3 eye, Vec3 target, Vec3 up);
  Mat4 viewMatrix() const { return view; }
  Mat4 projectionMatrix() const { return projection; }
  // The four floats sent as "camPos": eye.x, eye.y, eye.z, then up.x.
  Vec4 camPos() const { return Vec4{eye.x, eye.y, eye.z, up.x}; }
};

// One light record. Units and the lighting model are the shader's business.
struct Light {
  Vec4 position;                    // "lightPos" / "spotPos"
  Vec4 ambient;                     // "lightAmb"
  Vec4 diffuse;                     // "lightDiff"
  Vec4 specular;                    // "lightSpec"
  Vec4 lookAtPoint;                 // "spotLookAtPnt"
  float angularAttenuation = 23.0f; // "spotAngAtten"
  float coneAngle = 35.0f;          // "spotConeAngle"
};
