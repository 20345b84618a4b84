/*
 * Computes one scale for both axes, so the picture keeps its proportions, and applies it to the
 * owner's rectangle.
 */
#include "game/play/ScaleToFit.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace Marigold {

float ScaleToFit::FitScale(Engine::Vec2 size, Engine::Vec2 parentSize) {
  // Guards the divisions below. A 200x100 picture in a 300x300 parent gets min(1.5, 3) = 1.5 and
  // becomes 300x150.
  if (size.x <= 0 || size.y <= 0) return 1.0f;
  return std::min(parentSize.x / size.x, parentSize.y / size.y);
}

void ScaleToFit::ScaleElement() {
  Engine::Node& self = Owner();
  // The parent is looked up once and then reused; without one the element stays as it is.
  if (!_parentRectTransform && self.Parent()) _parentRectTransform = self.Parent()->AsRef();
  if (!_parentRectTransform) return;
  float s = FitScale(self.Rect().Size(), _parentRectTransform->Rect().Size());
  self.Rect().SetLocalScale({s, s, 1});
  self.Rect().SetAnchoredPosition({0, 0});
}

}  // namespace Marigold
