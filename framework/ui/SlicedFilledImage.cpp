/*
 * Builds the mesh as three full-height quads side by side, from four x edges and their matching u
 * values.
 */
#include "framework/ui/SlicedFilledImage.h"

namespace Loom {

void SlicedFilledImage::PopulateMesh(Engine::Mesh& mesh) {
  if (!_sprite || _type != Engine::ImageType::Sliced || !GetNode()) {
    Image::PopulateMesh(mesh);
    return;
  }
  mesh.Clear();
  Engine::Rect r = GetNode()->Rect().GetRect();
  float ppu = PixelsPerUnit();
  Engine::Vec4 border = _sprite->Border();  // left, bottom, right, top in pixels
  float left = border.x / ppu, right = border.z / ppu;
  // Borders wider than the rect shrink in proportion: 30 + 30 in a width of 40 become 20 + 20.
  if (left + right != 0 && left + right > r.width) {
    float shrink = r.width / (left + right);
    left *= shrink;
    right *= shrink;
  }

  Engine::Vec4 outer = _sprite->OuterUV(), inner = _sprite->InnerUV();
  float fill = _fillAmount;
  // The fill at which both caps just fit. Width 100 with caps of 20 gives 0.4: fill 0.7 puts the
  // edges at 0, 20, 50, 70; fill 0.2 puts them at 0, 10, 10, 20.
  float d = r.width > 0 ? (left + right) / r.width : 0;
  float x[4], u[4];
  if (fill >= d) {
    x[0] = 0, x[1] = left, x[2] = r.width * fill - right, x[3] = r.width * fill;
    u[0] = outer.x, u[1] = inner.x, u[2] = inner.z, u[3] = outer.z;
  } else {
    // Each cap shows the outer part of its side; the middle piece has no width.
    float e = r.width * fill * 0.5f;
    // Turns the cap's width back into sprite pixels, then into a share of the u span.
    float capU = e * ppu / _sprite->PixelSize().x * (outer.z - outer.x);
    x[0] = 0, x[1] = e, x[2] = e, x[3] = 2 * e;
    u[0] = outer.x, u[1] = outer.x + capU, u[2] = outer.z - capU, u[3] = outer.z;
  }

  Engine::Color32 color = VertexColor();
  for (int i = 0; i < 3; ++i) {
    Engine::Vec2 min{r.x + x[i], r.y}, max{r.x + x[i + 1], r.y + r.height};
    mesh.AddQuad({min, color, {u[i], outer.y}}, {{min.x, max.y}, color, {u[i], outer.w}},
                 {max, color, {u[i + 1], outer.w}}, {{max.x, min.y}, color, {u[i + 1], outer.y}});
  }
}

}  // namespace Loom
