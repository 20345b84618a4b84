#include "framework/ui/LayoutElementSize.h"

#include <algorithm>

#include "platform/ui/Layout.h"

namespace Loom {

void LayoutElementSize::Awake() {
  _layoutElement = Engine::Ref<Engine::LayoutElement>(Owner().GetOrAddComponent<Engine::LayoutElement>());
}

// The content's own preferred size is measured without the cap set last frame, so that the cap
// follows content that grows again.
void LayoutElementSize::Update() {
  Engine::LayoutElement* element = _layoutElement.Get();
  if (!element) return;
  element->preferredWidth = -1;
  element->preferredHeight = -1;
  float width = Engine::LayoutUtility::GetPreferredWidth(Owner());
  float height = Engine::LayoutUtility::GetPreferredHeight(Owner());
  element->preferredWidth = std::min(width, maxWidth);
  element->preferredHeight = std::min(height, maxHeight);
}

}  // namespace Loom
