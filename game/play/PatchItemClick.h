#pragma once
// Turns the pointer events of a patch's body into taps: one finger, no drag since the fingers were
// last lifted, and a release less than 3 s after the press. A release on a patch is first handed
// once to another patch whose hit area lies under the same point, which judges it by its own press.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/ui/EventSystem.h"
#include "platform/core/FieldList.h"

namespace Marigold {

class PatchItem;

class PatchItemClick : public Engine::FieldComponent<PatchItemClick>,
                       public Engine::IPointerUpHandler,
                       public Engine::IPointerDownHandler,
                       public Engine::IDragHandler {
 public:
  using Handlers = Engine::Signal<Engine::PointerEventData&>;
  using Handler = Handlers::Callback;
  static constexpr double kMaxPressSeconds = 3.0;

  std::string TypeName() const override { return "PatchItemClick"; }
  static auto FieldList() { return std::tuple{}; }  // the handlers belong to the original

  // Remembers the item and adds the handler (a handler added twice runs twice); returns the id
  // that removes this one addition again.
  int AddPointClick(Handler handler, PatchItem* patchItem);
  // Removes the handler added under that id; an unknown id changes nothing.
  void RemovePointClick(int handlerId);
  void RemoveAllPointClick();
  bool HasHandler() const { return _clickHandler.ListenerCount() > 0; }

  void OnPointerUp(Engine::PointerEventData& data) override;
  void OnPointerDown(Engine::PointerEventData& data) override;
  void OnDrag(Engine::PointerEventData& data) override;
  void Update() override;
  void OnDestroy() override { _clickHandler.RemoveAllListeners(); }

 private:
  // Hands the release to the first other "patch_ray" under the pointer whose item is a patch.
  void PassEvent(Engine::PointerEventData& data);

  Engine::Ref<PatchItem> _patchItem;
  Handlers _clickHandler;
  bool _isDragging = false;
  double _lastDownTime = -1e9;  // never pressed
  bool _isPassing = false;      // a handed-on release is never handed on again
};

}  // namespace Marigold
