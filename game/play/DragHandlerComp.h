#pragma once
// Marks its object as being dragged from the first drag event until a frame in which no finger
// touches the screen, so that the release ending a drag is not taken for a tap.
#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"

namespace Marigold {

class DragHandlerComp : public Engine::ClonableComponent<DragHandlerComp>, public Engine::IDragHandler {
 public:
  std::string TypeName() const override { return "DragHandlerComp"; }
  void OnDrag(Engine::PointerEventData& data) override;
  void Update() override;

  bool IsDragging = false;
};

}  // namespace Marigold
