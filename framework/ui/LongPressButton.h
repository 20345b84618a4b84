#pragma once
// A button that also reports a long press: held more than 0.5 s of real time, the long-press
// callback runs once; the release that ends such a press runs the release callback. The ordinary
// click is not affected.
#include <functional>

#include "platform/ui/Selectable.h"

namespace Loom {

class LongPressButton : public Engine::FieldComponent<LongPressButton, Engine::Button> {
 public:
  static constexpr float LongPressTime = 0.5f;

  std::string TypeName() const override { return "LongPressButton"; }
  static auto FieldList() {
    return std::tuple{Engine::Kept(&LongPressButton::_callback), Engine::Kept(&LongPressButton::_upCallback)};
  }
  void SetLongPressCallback(std::function<void()> callback, std::function<void()> upCallback);

  void OnPointerDown(Engine::PointerEventData& data) override;
  void OnPointerUp(Engine::PointerEventData& data) override;
  void Update() override;

 private:
  std::function<void()> _callback;
  std::function<void()> _upCallback;
  double _startPressTime = -1;
  bool _isInvoked = false;
};

}  // namespace Loom
