#pragma once
// Small 2D geometry for the content generator's rasteriser: points, boxes and affine transforms.
#include <algorithm>
#include <cmath>

namespace ContentGen {

constexpr float Pi = 3.14159265358979f;

struct Vec {
  float x = 0, y = 0;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator-(Vec a) { return {-a.x, -a.y}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
inline Vec operator*(float s, Vec a) { return {a.x * s, a.y * s}; }
inline Vec operator/(Vec a, float s) { return {a.x / s, a.y / s}; }
inline float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline float Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
inline float Length(Vec a) { return std::sqrt(Dot(a, a)); }
inline Vec Lerp(Vec a, Vec b, float t) { return a + (b - a) * t; }
inline Vec Rotated(Vec a, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}
// Unit vector at an angle (radians, 0 = +x, growing towards +y).
inline Vec Polar(float radians, float length = 1.f) { return {std::cos(radians) * length, std::sin(radians) * length}; }

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Mixf(float a, float b, float t) { return a + (b - a) * t; }
inline float Smoothstep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// An axis-aligned box; empty when x1 < x0.
struct Box {
  float x0 = 0, y0 = 0, x1 = -1, y1 = -1;

  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  Vec Center() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  bool Empty() const { return x1 < x0 || y1 < y0; }
  bool Contains(Vec p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  Box Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
  Box Moved(Vec d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
};

inline Box BoxAround(Vec c, Vec half) { return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}; }
inline Box Union(Box a, Box b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
inline Box Intersection(Box a, Box b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Xform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec Apply(Vec p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Length of one local unit in the target space (the transforms used here scale uniformly).
  float Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
  Xform Inverse() const {
    float det = a * d - b * c;
    Xform r{d / det, -b / det, -c / det, a / det, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  // This transform applied after `inner`.
  Xform operator*(const Xform& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  // Bounds of a box after the transform.
  Box Apply(Box box) const {
    Vec corners[4] = {Apply(Vec{box.x0, box.y0}), Apply(Vec{box.x1, box.y0}), Apply(Vec{box.x0, box.y1}),
                      Apply(Vec{box.x1, box.y1})};
    Box r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec& p : corners) r = Union(r, Box{p.x, p.y, p.x, p.y});
    return r;
  }
};

inline Xform Translation(Vec t) { return {1, 0, 0, 1, t.x, t.y}; }
inline Xform Rotation(float radians) {
  float cs = std::cos(radians), sn = std::sin(radians);
  return {cs, sn, -sn, cs, 0, 0};
}
inline Xform Scaling(float s) { return {s, 0, 0, s, 0, 0}; }
// Local point `origin` lands at `at`, turned by `radians` and scaled by `scale`.
inline Xform PlaceAt(Vec at, float scale, float radians = 0, Vec origin = {}) {
  return Translation(at) * Rotation(radians) * Scaling(scale) * Translation(-origin);
}

}  // namespace ContentGen
