#pragma once
// An axis-aligned box in world space, by centre and half size.
#include <algorithm>

#include "platform/core/Math.h"

namespace Engine {

struct Bounds {
  Vec3 center{};
  Vec3 extents{};

  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }

  void Encapsulate(Vec3 point) {
    const Vec3 lo = Min(), hi = Max();
    *this = FromMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
                       {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
  }
  void Encapsulate(const Bounds& other) {
    Encapsulate(other.Min());
    Encapsulate(other.Max());
  }
  // Overlapping or touching.
  bool Intersects(const Bounds& other) const {
    const Vec3 a = Min(), b = Max(), c = other.Min(), d = other.Max();
    return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y && a.z <= d.z && c.z <= b.z;
  }

  // The box around the points mapped by the matrix; a zero box at the matrix's origin for none.
  template <class Points>
  static Bounds Around(const Mat4& toWorld, const Points& points) {
    auto it = std::begin(points);
    if (it == std::end(points)) return {toWorld.TranslationPart(), {}};
    Bounds box{toWorld.MultiplyPoint(*it), {}};
    for (++it; it != std::end(points); ++it) box.Encapsulate(toWorld.MultiplyPoint(*it));
    return box;
  }
};

}  // namespace Engine
