#pragma once
// Tap catcher of a patch's hit area: a press and release with one finger that did not turn into a
// drag runs the handler.
#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"

namespace Marigold {

class PatchItemClick : public Engine::Component,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IDragHandler {
 public:
  std::function<void()> onClick;

  void OnPointerDown(Engine::PointerEventData& data) override;
  void OnDrag(Engine::PointerEventData& data) override;
  void OnPointerUp(Engine::PointerEventData& data) override;

 private:
  bool _pressed = false;
  bool _dragging = false;
};

}  // namespace Marigold
