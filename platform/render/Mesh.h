#pragma once
// Geometry handed from the UI to the renderer: vertices in a graphic's local rect space with
// 8-bit colours and texture coordinates ((0, 0) is the texture's lower-left corner).
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct UiVertex {
  Vec2 position;
  Color32 color;
  Vec2 uv;
};

struct Mesh {
  std::vector<UiVertex> vertices;
  std::vector<int> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool Empty() const { return indices.empty(); }
  // Corners bottom-left, top-left, top-right, bottom-right; triangles (0, 1, 2) and (2, 3, 0).
  void AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);
  // An axis-aligned quad from `min` to `max` with texture coordinates from `uvMin` to `uvMax`.
  void AddRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color);
};

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Identity when the map is singular.
  Affine2D Inverse() const;
  // Length of the image of a unit x / y vector.
  float ScaleX() const;
  float ScaleY() const;
};

// A clipping rectangle in target pixels (y down); `enabled` false means no clipping.
struct ClipRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool enabled = false;
  bool operator==(const ClipRect&) const = default;
  // The part of this rectangle inside `other` (either may be disabled, meaning everything).
  ClipRect Intersect(const ClipRect& other) const;
  bool Contains(float px, float py) const { return !enabled || (px >= x && px < x + w && py >= y && py < y + h); }
};

enum class BlendMode { Normal, Additive };

}  // namespace Engine
