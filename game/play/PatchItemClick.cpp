/*
 * Decides on release whether a press counts as a tap and, if so, runs the handlers. OnPointerDown
 * records the press time, OnDrag marks the gesture as a drag until Update sees no touch left, and
 * OnPointerUp checks both before PassEvent offers the release to a patch underneath.
 */
#include "game/play/PatchItemClick.h"

#include "game/play/PatchItem.h"
#include "game/play/PlayTime.h"
#include "platform/core/Node.h"
#include "platform/ui/Input.h"

namespace Marigold {

void PatchItemClick::AddPointClick(Handler handler, PatchItem* patchItem) {
  _patchItem = Engine::Ref<PatchItem>(patchItem);
  if (handler) _clickHandler.push_back(std::move(handler));
}

void PatchItemClick::RemoveAllPointClick() { _clickHandler.clear(); }

void PatchItemClick::OnPointerDown(Engine::PointerEventData&) {
  if (Engine::Input::TouchCount() <= 1 && !_isDragging && HasHandler()) _lastDownTime = RealtimeSinceStartup();
}

void PatchItemClick::OnDrag(Engine::PointerEventData&) { _isDragging = true; }

void PatchItemClick::Update() {
  if (_isDragging && Engine::Input::TouchCount() == 0) _isDragging = false;
}

void PatchItemClick::OnPointerUp(Engine::PointerEventData& data) {
  if (Engine::Input::TouchCount() > 1) return;
  // A node that was never pressed holds -1e9 here, so a release alone fails this test.
  if (RealtimeSinceStartup() - _lastDownTime >= kMaxPressSeconds) return;
  if (_isDragging || !HasHandler()) return;
  // The patch underneath is served first; this item's own handlers still run afterwards.
  if (_patchItem && _patchItem->GetPatchData() && _patchItem->GetPatchData()->IsPatch()) PassEvent(data);
  // A handler may recycle this item; run a copy.
  auto handlers = _clickHandler;
  for (auto& handler : handlers) handler(data);
}

void PatchItemClick::PassEvent(Engine::PointerEventData& data) {
  if (_isPassing) return;
  auto* events = Engine::EventSystem::Current();
  if (!events) return;
  Engine::Node* current = data.pointerCurrentRaycast.node.Get();
  for (const Engine::RaycastResult& hit : events->RaycastAll(data.position)) {
    Engine::Node* node = hit.node.Get();
    if (!node || node == current || node->Name() != "patch_ray") continue;
    Engine::Node* body = node->Parent();
    Engine::Node* root = body ? body->Parent() : nullptr;
    auto* other = root ? root->GetComponent<PatchItem>() : nullptr;
    if (!other || other == _patchItem.Get() || !other->GetPatchData() || !other->GetPatchData()->IsPatch()) continue;
    auto* click = body->GetComponent<PatchItemClick>();
    // The first other patch found ends the search, even when its body has no click component.
    if (!click) return;
    // The flag makes the other component's PassEvent return at once, so two overlapping patches
    // cannot hand a release back and forth.
    click->_isPassing = true;
    click->OnPointerUp(data);
    click->_isPassing = false;
    return;
  }
}

}  // namespace Marigold
