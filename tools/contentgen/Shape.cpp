/*
 * Builds shapes as closures that return a signed distance, each paired with a bounding box.
 * Primitives compute the distance themselves, while the operators wrap the closures of their
 * operands, so a combined shape is a tree that is walked again for every point asked about. Bounds
 * are worked out once, at construction. Captures are by value, so a shape can outlive the
 * arguments it was made from.
 */
#include "tools/contentgen/Shape.h"

#include <limits>

namespace ContentGen {

namespace {

Box BoundsOf(const std::vector<Vec>& points, float pad) {
  Box box;
  for (Vec p : points) box = Union(box, Box{p.x, p.y, p.x, p.y});
  return box.Grown(pad);
}

// Projects the point onto the line, holds the result between the ends and measures to there. If
// the ends coincide, `h` is 0 and this is the distance to `a`.
float SegmentDistance(Vec p, Vec a, Vec b) {
  Vec pa = p - a, ba = b - a;
  float len2 = Dot(ba, ba);
  float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0.f;
  return Length(pa - ba * h);
}

}  // namespace

Shape Circle(Vec center, float radius) {
  return {[=](Vec p) { return Length(p - center) - radius; }, BoxAround(center, {radius, radius})};
}

// An estimate, not the true distance everywhere. With radii 10 and 5, a point 20 to the right of
// the centre gives k0 = 2, k1 = 0.2 and a distance of 10. The centre returns early because k1 is 0
// there; both radii must be non-zero.
Shape Ellipse(Vec center, Vec radii) {
  return {[=](Vec p) {
            Vec q{std::fabs(p.x - center.x), std::fabs(p.y - center.y)};
            float k0 = Length(Vec{q.x / radii.x, q.y / radii.y});
            if (k0 < 1e-6f) return -std::min(radii.x, radii.y);
            float k1 = Length(Vec{q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
            return k0 * (k0 - 1) / k1;
          },
          BoxAround(center, radii)};
}

Shape RoundRect(Box box, float radius) {
  Vec c = box.Center();
  Vec half{box.Width() / 2, box.Height() / 2};
  // Keeps the corners from overlapping: a 40 by 10 box asked for a radius of 8 gets 5.
  radius = std::min({radius, half.x, half.y});
  return {[=](Vec p) {
            Vec q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
            Vec outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
            return Length(outside) + std::min(std::max(q.x, q.y), 0.f) - radius;
          },
          box};
}

Shape Segment(Vec a, Vec b, float radius) {
  return {[=](Vec p) { return SegmentDistance(p, a, b) - radius; }, BoundsOf({a, b}, radius)};
}

Shape Polyline(std::vector<Vec> points, float radius) {
  Box bounds = BoundsOf(points, radius);
  return {[pts = std::move(points), radius](Vec p) {
            // With fewer than two points nothing lowers this value, so no point counts as inside.
            float d = std::numeric_limits<float>::max();
            for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
            return d - radius;
          },
          bounds};
}

Shape Polygon(std::vector<Vec> points) {
  Box bounds = BoundsOf(points, 0);
  return {[v = std::move(points)](Vec p) {
            size_t n = v.size();
            float d = Dot(p - v[0], p - v[0]);
            float sign = 1;
            // `j` trails `i` and starts at the last point, so the closing edge is included. The
            // sign flips for each edge that crosses the point's height on one side of it, so an
            // odd number means inside. Neighbouring points must differ, because the squared edge
            // length is a divisor.
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
              Vec e = v[j] - v[i], w = p - v[i];
              Vec b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
              d = std::min(d, Dot(b, b));
              bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
            }
            return sign * std::sqrt(d);
          },
          bounds};
}

Shape Star(Vec center, int points, float outer, float inner, float rotation) {
  std::vector<Vec> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back(center + Polar(rotation + i * Pi / points, r));
  }
  return Polygon(std::move(v));
}

Shape Heart(Vec center, float size) {
  // Two round lobes over a point; `size` is the full width.
  float r = size * 0.27f;
  Vec left = center + Vec{-size * 0.22f, -size * 0.12f}, right = center + Vec{size * 0.22f, -size * 0.12f};
  Shape lobes = Circle(left, r) | Circle(right, r);
  Shape point = Polygon({left + Vec{-r * 0.93f, r * 0.38f}, center + Vec{0, size * 0.45f},
                         right + Vec{r * 0.93f, r * 0.38f}, center + Vec{0, -size * 0.05f}});
  return SmoothUnion(lobes, point, size * 0.04f);
}

Shape Below(std::function<float(float)> height, Box bounds) {
  return {[h = std::move(height)](Vec p) {
            float y = h(p.x);
            // Beside a slope the vertical gap overstates the distance, so it is divided by the
            // curve's length per unit of x: at a slope of 1, a gap of 10 becomes about 7.1.
            float slope = (h(p.x + 0.5f) - h(p.x - 0.5f));
            return (y - p.y) / std::sqrt(1 + slope * slope);
          },
          bounds};
}

Shape operator|(Shape a, Shape b) {
  Box bounds = Union(a.bounds, b.bounds);
  return {[a = std::move(a.distance), b = std::move(b.distance)](Vec p) { return std::min(a(p), b(p)); }, bounds};
}

Shape operator&(Shape a, Shape b) {
  Box bounds = Intersection(a.bounds, b.bounds);
  return {[a = std::move(a.distance), b = std::move(b.distance)](Vec p) { return std::max(a(p), b(p)); }, bounds};
}

Shape operator-(Shape a, Shape b) {
  // Subtracting only removes area, so the box of `a` is enough.
  Box bounds = a.bounds;
  return {[a = std::move(a.distance), b = std::move(b.distance)](Vec p) { return std::max(a(p), -b(p)); }, bounds};
}

Shape SmoothUnion(Shape a, Shape b, float k) {
  Box bounds = Union(a.bounds, b.bounds).Grown(k);
  return {[a = std::move(a.distance), b = std::move(b.distance), k](Vec p) {
            float da = a(p), db = b(p);
            // Where one distance is smaller by `k` or more, this is the plain minimum. Where both
            // are 3 and `k` is 4, `h` is 0.5 and the result is 3 - 1 = 2. `k` must not be 0.
            float h = Clamp01(0.5f + 0.5f * (db - da) / k);
            return Mixf(db, da, h) - k * h * (1 - h);
          },
          bounds};
}

Shape Grow(Shape s, float amount) {
  Box bounds = s.bounds.Grown(std::max(amount, 0.f));
  return {[d = std::move(s.distance), amount](Vec p) { return d(p) - amount; }, bounds};
}

Shape Stroke(Shape s, float width) {
  Box bounds = s.bounds.Grown(width / 2);
  return {[d = std::move(s.distance), width](Vec p) { return std::fabs(d(p)) - width / 2; }, bounds};
}

Shape Moved(Shape s, Vec offset) {
  Box bounds = s.bounds.Moved(offset);
  return {[d = std::move(s.distance), offset](Vec p) { return d(p - offset); }, bounds};
}

Shape Transformed(Shape s, const Xform& xform) {
  Box bounds = xform.Apply(s.bounds);
  Xform inverse = xform.Inverse();
  float scale = xform.Scale();
  // The distance found in the shape's own space is brought back to drawing units: 3 at a scale of
  // 2 becomes 6.
  return {[d = std::move(s.distance), inverse, scale](Vec p) { return d(inverse.Apply(p)) * scale; }, bounds};
}

std::vector<Vec> QuadraticPoints(Vec a, Vec control, Vec b, int steps) {
  std::vector<Vec> points;
  // Both ends are included, so 16 steps give 17 points; `steps` must be at least 1.
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    points.push_back(Lerp(Lerp(a, control, t), Lerp(control, b, t), t));
  }
  return points;
}

std::vector<Vec> CubicPoints(Vec a, Vec c1, Vec c2, Vec b, int steps) {
  std::vector<Vec> points;
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    Vec ab = Lerp(a, c1, t), bc = Lerp(c1, c2, t), cd = Lerp(c2, b, t);
    points.push_back(Lerp(Lerp(ab, bc, t), Lerp(bc, cd, t), t));
  }
  return points;
}

}  // namespace ContentGen
