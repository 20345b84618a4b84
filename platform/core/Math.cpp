/*
 * Builds rotation matrices from Euler angles and inverts affine matrices, both in the column-major
 * layout of Mat4.
 */
#include "platform/core/Math.h"

namespace Engine {

Mat4 Mat4::RotationEuler(Vec3 deg) {
  auto rot = [](int axis, float degrees) {
    Mat4 r;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    // The two axes that turn, in cyclic order: for z (2) they are x (0) and y (1), so 90 degrees
    // takes (1, 0, 0) to (0, 1, 0).
    int a = (axis + 1) % 3, b = (axis + 2) % 3;
    r.m[a * 4 + a] = c;
    r.m[a * 4 + b] = s;
    r.m[b * 4 + a] = -s;
    r.m[b * 4 + b] = c;
    return r;
  };
  return rot(1, deg.y) * rot(0, deg.x) * rot(2, deg.z);
}

Mat4 Mat4::InverseAffine() const {
  // Invert the 3x3 part by cofactors, then the translation.
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  Mat4 r;
  if (std::fabs(det) < 1e-20f) {
    // With the translation still zero, a matrix that cannot be inverted yields one that maps every
    // point to the origin, not to infinities.
    r.m[0] = r.m[5] = r.m[10] = 0;
    return r;
  }
  const float inv = 1.0f / det;
  r.m[0] = A * inv;
  r.m[1] = B * inv;
  r.m[2] = C * inv;
  r.m[4] = -(b * i - c * h) * inv;
  r.m[5] = (a * i - c * g) * inv;
  r.m[6] = -(a * h - b * g) * inv;
  r.m[8] = (b * f - c * e) * inv;
  r.m[9] = -(a * f - c * d) * inv;
  r.m[10] = (a * e - b * d) * inv;
  // The inverse translation is the old one taken back through the inverse 3x3 part: scale 2 with
  // offset 10 gives 0.5 and -5.
  Vec3 t = r.MultiplyVector({m[12], m[13], m[14]});
  r.m[12] = -t.x;
  r.m[13] = -t.y;
  r.m[14] = -t.z;
  return r;
}

}  // namespace Engine
