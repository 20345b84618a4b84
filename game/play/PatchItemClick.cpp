#include "game/play/PatchItemClick.h"

#include "platform/ui/Input.h"

namespace Marigold {

void PatchItemClick::OnPointerDown(Engine::PointerEventData&) {
  _pressed = Engine::Input::TouchCount() <= 1;
  _dragging = false;
}

void PatchItemClick::OnDrag(Engine::PointerEventData&) { _dragging = true; }

void PatchItemClick::OnPointerUp(Engine::PointerEventData&) {
  bool accepted = _pressed && !_dragging && Engine::Input::TouchCount() <= 1;
  _pressed = false;
  if (accepted && onClick) onClick();
}

}  // namespace Marigold
