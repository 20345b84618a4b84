#include "framework/ui/AdaptComp.h"

namespace Loom {

void AdaptComp::Adapt(float top, float bottom) {
  Engine::RectTransform& rect = Owner().Rect();
  if ((type == AdaptType::Up || type == AdaptType::All) && !(isIgnoreMin && top < topMin))
    SetOffsetMax(rect, {0, -top});
  if ((type == AdaptType::Down || type == AdaptType::All) && !(isIgnoreMin && bottom < bottomMin))
    SetOffsetMin(rect, {0, bottom});
}

void AdaptComp::SetOffsetMin(Engine::RectTransform& rect, Engine::Vec2 value) {
  Engine::Vec2 pivot = rect.Pivot(), size = rect.SizeDelta(), pos = rect.AnchoredPosition();
  Engine::Vec2 offset = value - (pos - size.Scale(pivot));
  rect.SetSizeDelta(size - offset);
  rect.SetAnchoredPosition(pos + offset.Scale({1 - pivot.x, 1 - pivot.y}));
}

void AdaptComp::SetOffsetMax(Engine::RectTransform& rect, Engine::Vec2 value) {
  Engine::Vec2 pivot = rect.Pivot(), size = rect.SizeDelta(), pos = rect.AnchoredPosition();
  Engine::Vec2 offset = value - (pos + size.Scale({1 - pivot.x, 1 - pivot.y}));
  rect.SetSizeDelta(size + offset);
  rect.SetAnchoredPosition(pos + offset.Scale(pivot));
}

}  // namespace Loom
