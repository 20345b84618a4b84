#pragma once
// Turns the pointer events of a patch's body into taps: one finger, no drag since the fingers were
// last lifted, and a release less than 3 s after the press. A release on a patch is first handed
// once to another patch whose hit area lies under the same point, which judges it by its own press.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FieldList.h"

namespace Marigold {

class PatchItem;

class PatchItemClick : public Engine::FieldComponent<PatchItemClick>,
                       public Engine::IPointerUpHandler,
                       public Engine::IPointerDownHandler,
                       public Engine::IDragHandler {
 public:
  using Handler = std::function<void(Engine::PointerEventData&)>;
  static constexpr double kMaxPressSeconds = 3.0;

  std::string TypeName() const override { return "PatchItemClick"; }
  static auto FieldList() { return std::tuple{}; }  // the handlers belong to the original

  void AddPointClick(Handler handler, PatchItem* patchItem);
  void RemoveAllPointClick();
  bool HasHandler() const { return !_clickHandler.empty(); }

  void OnPointerUp(Engine::PointerEventData& data) override;
  void OnPointerDown(Engine::PointerEventData& data) override;
  void OnDrag(Engine::PointerEventData& data) override;
  void Update() override;
  void OnDestroy() override { _clickHandler.clear(); }

 private:
  // Hands the release to the first other "patch_ray" under the pointer whose item is a patch.
  void PassEvent(Engine::PointerEventData& data);

  Engine::Ref<PatchItem> _patchItem;
  std::vector<Handler> _clickHandler;
  bool _isDragging = false;
  double _lastDownTime = -1e9;  // never pressed
  bool _isPassing = false;  // a handed-on release is never handed on again
};

}  // namespace Marigold
