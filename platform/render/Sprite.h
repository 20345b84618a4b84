#pragma once
// A sprite: a rectangle of a texture with a pivot, a pixels-per-unit scale and a nine-slice
// border.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace Engine {

class Sprite {
 public:
  // The whole texture, centre pivot, 100 pixels per unit.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
  // `rect` in texture pixels from the lower-left corner; `pivot` normalised within the rect;
  // `border` left, bottom, right, top in pixels.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                        float pixelsPerUnit = 100, Vec4 border = {});

  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  Rect GetRect() const { return _rect; }
  Vec2 Pivot() const { return _pivot; }
  float PixelsPerUnit() const { return _pixelsPerUnit; }
  Vec4 Border() const { return _border; }
  bool HasBorder() const { return _border.x > 0 || _border.y > 0 || _border.z > 0 || _border.w > 0; }
  Vec2 PixelSize() const { return _rect.Size(); }
  // Texture coordinates (0..1) of the sprite rect, and of the rect less the border.
  Vec4 OuterUV() const;  // xMin, yMin, xMax, yMax
  Vec4 InnerUV() const;
  std::string name;

 private:
  std::shared_ptr<Texture> _texture;
  Rect _rect;
  Vec2 _pivot{0.5f, 0.5f};
  float _pixelsPerUnit = 100;
  Vec4 _border;
};

}  // namespace Engine
