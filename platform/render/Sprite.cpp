/*
 * Builds sprites over a shared texture and turns their pixel rectangle and border into texture
 * coordinates.
 */
#include "platform/render/Sprite.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  if (!texture) return nullptr;
  // Measured before the call below moves `texture` away.
  Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return Create(std::move(texture), rect, {0.5f, 0.5f});
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       Vec4 border) {
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = texture->Name();
  sprite->_texture = std::move(texture);
  sprite->_rect = rect;
  sprite->_pivot = pivot;
  // Zero, negative and NaN scales all fail the test and become 100.
  sprite->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  sprite->_border = border;
  return sprite;
}

Vec4 Sprite::OuterUV() const {
  float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
  return {_rect.XMin() / w, _rect.YMin() / h, _rect.XMax() / w, _rect.YMax() / h};
}

Vec4 Sprite::InnerUV() const {
  float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
  // With a texture 100 wide, a rect from 20 to 60 and side borders of 5, x runs from 0.25 to 0.55.
  return {(_rect.XMin() + _border.x) / w, (_rect.YMin() + _border.y) / h, (_rect.XMax() - _border.z) / w,
          (_rect.YMax() - _border.w) / h};
}

}  // namespace Engine
