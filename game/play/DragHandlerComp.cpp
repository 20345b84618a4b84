/*
 * Raises a flag on the first drag event and drops it once no touch remains.
 */
#include "game/play/DragHandlerComp.h"

#include "platform/ui/Input.h"

namespace Marigold {

void DragHandlerComp::OnDrag(Engine::PointerEventData&) { IsDragging = true; }

void DragHandlerComp::Update() {
  if (IsDragging && Engine::Input::TouchCount() == 0) IsDragging = false;
}

}  // namespace Marigold
