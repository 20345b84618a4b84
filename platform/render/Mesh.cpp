/*
 * Builds quads as indexed triangles and does the colour, affine and clipping arithmetic for
 * drawing them.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Color32 Color32::From(Color c) {
  // Clamping comes first so the byte cannot wrap; 0.5 becomes 127.5 and rounds to 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void Mesh::AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br) {
  // Indices count from the vertices already present: a second quad gets 4, 5, 6 and 6, 7, 4.
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {bl, tl, tr, br});
  indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

void Mesh::AddRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color) {
  AddQuad({min, color, uvMin}, {{min.x, max.y}, color, {uvMin.x, uvMax.y}}, {max, color, uvMax},
          {{max.x, min.y}, color, {uvMax.x, uvMin.y}});
}

Affine2D Affine2D::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};
  Affine2D r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // The inverse linear part is applied to the negated translation: scale 2 with tx 10 gives scale
  // 0.5 with tx -5.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

float Affine2D::ScaleX() const { return std::sqrt(a * a + b * b); }
float Affine2D::ScaleY() const { return std::sqrt(c * c + d * d); }

ClipRect ClipRect::Intersect(const ClipRect& other) const {
  if (!enabled) return other;
  if (!other.enabled) return *this;
  int x0 = std::max(x, other.x), y0 = std::max(y, other.y);
  int x1 = std::min(x + w, other.x + other.w), y1 = std::min(y + h, other.y + other.h);
  // Rectangles that don't meet give size 0 but stay enabled, so nothing passes: spans 0 to 10 and
  // 20 to 30 give x 20, width 0.
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), true};
}

}  // namespace Engine
