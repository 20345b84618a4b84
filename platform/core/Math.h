/*
 * Provides plain value types with inline arithmetic: vectors, a colour, a rectangle and an affine
 * matrix, plus scalar helpers. Matrices compose by multiplication, with the right-hand factor
 * applied first, and then transform points or directions. Equality compares floats exactly, which
 * RectTransform uses to skip assignments that change nothing.
 */
#pragma once
// Small vector and matrix types for the node tree and the UI.
#include <cmath>

namespace Engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Multiplies per component and is not a dot product: (2, 3) by (4, 5) gives (8, 15).
  constexpr Vec2 Scale(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr bool operator==(const Vec2&) const = default;
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // t is not clamped: from 0 to 10, t = 1.5 gives 15, past the end.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 converts to a Vec3 on its own, with z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 XY() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr bool operator==(const Vec3&) const = default;
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

struct Color {
  // Defaults to opaque white, whereas Vec4 starts at zero.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  // All four edges count as inside, so a point on the border shared by two adjacent rectangles is
  // in both. With a negative width or height no point is contained.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Column-major 4x4 affine matrix.
struct Mat4 {
  // Element (row, column) is m[column * 4 + row], so the translation sits in m[12] to m[14].
  // Starts as the identity, which lets the factories below set only the elements that differ.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }
  static Mat4 Scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
  }
  // Euler angles in degrees, applied Z, then X, then Y (the usual order for scene nodes).
  static Mat4 RotationEuler(Vec3 deg);
  // The rightmost factor acts first: scale, then rotate, then move. Scale 2 and translation 10,
  // without rotation, take x = 3 to 16.
  static Mat4 TRS(Vec3 t, Vec3 eulerDeg, Vec3 s) { return Translation(t) * RotationEuler(eulerDeg) * Scaling(s); }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float v = 0;
        // A row of this matrix times a column of o. The sums go to a separate matrix, so
        // multiplying a matrix by itself works.
        for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
        r.m[c * 4 + row] = v;
      }
    return r;
  }
  // Assumes the bottom row is 0, 0, 0, 1: there is no division by w.
  Vec3 MultiplyPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Leaves the translation out, as directions and offsets need; InverseAffine uses it to turn the
  // old offset.
  Vec3 MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }
  Vec3 TranslationPart() const { return {m[12], m[13], m[14]}; }
  // Inverse of an affine matrix (rotation, scale, translation).
  Mat4 InverseAffine() const;
};

// A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace Engine
