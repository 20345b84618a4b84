/*
 * Builds the mesh of an image by its type: one quad, a nine-part grid that keeps the borders'
 * size, or a partial fill. PopulateMesh picks the rect and the builder. Fills are worked out in
 * normalised rect space, where (0, 0) is the bottom left and (1, 1) the top right, and are mapped
 * to positions and texture coordinates at the end. Sizes in sprite pixels become rect units
 * through PixelsPerUnit, which the preferred sizes share.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// The point where a ray from `p` at `angle` (radians) leaves the unit square.
Vec2 SquareExit(Vec2 p, float angle) {
  Vec2 d{std::cos(angle), std::sin(angle)};
  // The nearest edge ahead wins. Directions almost parallel to an axis skip that axis, which
  // avoids dividing by nearly zero. From (0.5, 0.5) at angle 0, t is 0.5 and the exit is (1, 0.5).
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - p.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -p.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - p.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -p.y / d.y);
  return {Clamp01(p.x + d.x * t), Clamp01(p.y + d.y * t)};
}

// Points of the unit square, in normalised rect space, covered by the sector from `p` starting
// at `start` and sweeping `sweep` radians (negative: clockwise).
std::vector<Vec2> SectorPolygon(Vec2 p, float start, float sweep) {
  // The pivot comes first, as the triangle fan in FilledMesh turns around it. From the centre,
  // starting at 90 degrees and sweeping -90, the points are the centre, (0.5, 1), the corner (1,
  // 1) and (1, 0.5).
  std::vector<Vec2> poly{p, SquareExit(p, start)};
  const Vec2 corners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  // Corners between the two rays, in sweep order.
  std::vector<std::pair<float, Vec2>> inside;
  for (Vec2 c : corners) {
    Vec2 d = c - p;
    // A corner that is the pivot itself has no direction.
    if (d.Length() < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) - start;
    float t = sweep < 0 ? -a : a;
    t = std::fmod(t, 2 * kPi);
    if (t < 0) t += 2 * kPi;
    // Corners lying on either ray are left out, because SquareExit already gives those points.
    if (t > 1e-5f && t < std::fabs(sweep) - 1e-5f) inside.push_back({t, c});
  }
  std::sort(inside.begin(), inside.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [t, c] : inside) poly.push_back(c);
  poly.push_back(SquareExit(p, start + sweep));
  return poly;
}

}  // namespace

float Image::PixelsPerUnit() const {
  float spritePpu = _sprite ? _sprite->PixelsPerUnit() : 100.0f;
  // A sprite of 200 pixels per unit with multiplier 1 gives 2, so 64 pixels take 32 units.
  return spritePpu * _ppuMultiplier / 100.0f;
}

void Image::SetNativeSize() {
  if (!_sprite || !GetNode()) return;
  Vec2 size = _sprite->PixelSize() / PixelsPerUnit();
  RectTransform& r = GetNode()->Rect();
  // Anchors are brought together first, so that the size delta is the whole size and not an
  // addition to a stretched span.
  r.SetAnchorMax(r.AnchorMin());
  r.SetSizeDelta(size);
}

float Image::PreferredWidth() const { return _sprite ? _sprite->PixelSize().x / PixelsPerUnit() : 0.0f; }
float Image::PreferredHeight() const { return _sprite ? _sprite->PixelSize().y / PixelsPerUnit() : 0.0f; }

Rect Image::DrawingRect() const {
  Rect r = GetNode()->Rect().GetRect();
  if (!_preserveAspect || !_sprite) return r;
  Vec2 size = _sprite->PixelSize();
  if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = size.x / size.y, rectRatio = r.width / r.height;
  Vec2 pivot = GetNode()->Rect().Pivot();
  // The sprite is relatively wider, so width stays and height shrinks; otherwise the reverse. The
  // pivot shares out the spare room: a square sprite in a 200 by 100 rect becomes 100 wide, and
  // pivot x 0.5 moves it right by 50.
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::PopulateMesh(Mesh& mesh) {
  mesh.Clear();
  if (!GetNode()) return;
  // Sliced and tiled images take the full rect, so preserving the aspect has no effect on them.
  Rect r = _type == ImageType::Sliced || _type == ImageType::Tiled ? GetNode()->Rect().GetRect() : DrawingRect();
  switch (_type) {
    case ImageType::Sliced:
    case ImageType::Tiled:
      if (_sprite && _sprite->HasBorder())
        SlicedMesh(mesh, r);
      else
        SimpleMesh(mesh, r);
      break;
    case ImageType::Filled: FilledMesh(mesh, r); break;
    default: SimpleMesh(mesh, r); break;
  }
}

void Image::SimpleMesh(Mesh& mesh, Rect r) const {
  Vec4 uv = _sprite ? _sprite->OuterUV() : Vec4{0, 0, 1, 1};
  mesh.AddRect(r.Min(), r.Max(), {uv.x, uv.y}, {uv.z, uv.w}, VertexColor());
}

// Needs a sprite; PopulateMesh checks for one before calling.
void Image::SlicedMesh(Mesh& mesh, Rect r) const {
  Vec4 outer = _sprite->OuterUV(), inner = _sprite->InnerUV();
  Vec4 border = _sprite->Border();  // left, bottom, right, top in sprite pixels
  float ppu = PixelsPerUnit();
  float left = border.x / ppu, bottom = border.y / ppu, right = border.z / ppu, top = border.w / ppu;
  // Borders wider than the rect shrink in proportion.
  if (left + right > r.width && left + right > 0) {
    // Borders of 30 and 10 in a width of 20 scale by 0.5 to 15 and 5, leaving no middle column.
    float s = r.width / (left + right);
    left *= s;
    right *= s;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    float s = r.height / (bottom + top);
    bottom *= s;
    top *= s;
  }
  float xs[4] = {r.XMin(), r.XMin() + left, r.XMax() - right, r.XMax()};
  float ys[4] = {r.YMin(), r.YMin() + bottom, r.YMax() - top, r.YMax()};
  // Texture columns and rows pair with xs and ys by index, so the borders keep their part of the
  // sprite while the middle stretches.
  float us[4] = {outer.x, inner.x, inner.z, outer.z};
  float vs[4] = {outer.y, inner.y, inner.w, outer.w};
  Color32 color = VertexColor();
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      if (x == 1 && y == 1 && !_fillCenter) continue;
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      mesh.AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color);
    }
}

void Image::FilledMesh(Mesh& mesh, Rect r) const {
  if (_fillAmount <= 0) return;
  Vec4 uv = _sprite ? _sprite->OuterUV() : Vec4{0, 0, 1, 1};
  Color32 color = VertexColor();
  // Position and texture coordinate come from the same normalised point, so a partial fill crops
  // the sprite and doesn't squeeze it.
  auto point = [&](Vec2 n) -> UiVertex {
    return {{r.x + n.x * r.width, r.y + n.y * r.height}, color, {Lerp(uv.x, uv.z, n.x), Lerp(uv.y, uv.w, n.y)}};
  };
  if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
    Vec2 lo{0, 0}, hi{1, 1};
    int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
    float& from = axis == 0 ? lo.x : lo.y;
    float& to = axis == 0 ? hi.x : hi.y;
    // Origin 1 fills from the right or top: an amount of 0.25 covers 0.75 to 1. Other origins fill
    // from the left or bottom.
    if (_fillOrigin == 1)
      from = 1 - _fillAmount;
    else
      to = _fillAmount;
    mesh.AddQuad(point(lo), point({lo.x, hi.y}), point(hi), point({hi.x, lo.y}));
    return;
  }
  if (_fillAmount >= 1) {
    mesh.AddQuad(point({0, 0}), point({0, 1}), point({1, 1}), point({1, 0}));
    return;
  }
  // Wraps any origin into 0 to 3, negatives included: -1 becomes 3 and 5 becomes 1.
  int origin = ((_fillOrigin % 4) + 4) % 4;
  Vec2 pivot;
  float cwStart = 0, range = 0;
  if (_fillMethod == FillMethod::Radial90) {
    static const Vec2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Degrees counter-clockwise from the right, giving the ray where a clockwise fill begins.
    // Origin 0 pivots at the bottom left and turns from up (90) to right (0).
    static const float starts[4] = {90, 0, -90, 180};
    pivot = pivots[origin];
    cwStart = starts[origin];
    range = 90;
  } else if (_fillMethod == FillMethod::Radial180) {
    static const Vec2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    // Origin 0 pivots at the middle of the bottom edge and turns from left (180) over the top to
    // right.
    static const float starts[4] = {180, 90, 0, -90};
    pivot = pivots[origin];
    cwStart = starts[origin];
    range = 180;
  } else {
    static const float starts[4] = {-90, 0, 90, 180};
    pivot = {0.5f, 0.5f};
    cwStart = starts[origin];
    range = 360;
  }
  // Clockwise fills sweep down from the start; counter-clockwise ones sweep up from where the
  // clockwise sweep would end (from the same start for a full circle).
  float sweep = range * _fillAmount;
  // Radial90 at origin 0, counter-clockwise and half full, starts at 90 - 90 = 0 and sweeps up to
  // 45.
  float start = _fillClockwise || range == 360 ? cwStart : cwStart - range;
  float startRad = start * kPi / 180, sweepRad = (_fillClockwise ? -sweep : sweep) * kPi / 180;
  std::vector<Vec2> poly = SectorPolygon(pivot, startRad, sweepRad);
  int base = static_cast<int>(mesh.vertices.size());
  for (Vec2 p : poly) mesh.vertices.push_back(point(p));
  // A fan around the pivot at `base`: five points make three triangles.
  for (std::size_t i = 1; i + 1 < poly.size(); ++i)
    mesh.indices.insert(mesh.indices.end(), {base, base + static_cast<int>(i), base + static_cast<int>(i) + 1});
}

void ReleaseSprites(Node& root) {
  // Drops these images' shared references; a sprite lives on while something else holds it.
  for (Image* image : root.GetComponentsInChildren<Image>()) image->SetSprite(nullptr);
}

}  // namespace Engine
