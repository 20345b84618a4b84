/*
 * Times a press against real time: pointer-down stores the start, Update polls it and fires the
 * callback, and pointer-up reports the release of a press that fired.
 */
#include "framework/ui/LongPressButton.h"

#include "platform/core/Runtime.h"

namespace Loom {
namespace {

double RealTime() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->RealtimeSinceStartup() : 0;
}

}  // namespace

void LongPressButton::SetLongPressCallback(std::function<void()> callback, std::function<void()> upCallback) {
  _callback = std::move(callback);
  _upCallback = std::move(upCallback);
}

void LongPressButton::OnPointerDown(Engine::PointerEventData& data) {
  Button::OnPointerDown(data);
  _isInvoked = false;
  _startPressTime = RealTime();
}

void LongPressButton::OnPointerUp(Engine::PointerEventData& data) {
  Button::OnPointerUp(data);
  _startPressTime = -1;
  if (!_isInvoked) return;
  _isInvoked = false;
  if (_upCallback) _upCallback();
}

void LongPressButton::Update() {
  Button::Update();
  if (!_callback || _startPressTime < 0 || RealTime() - _startPressTime <= LongPressTime) return;
  // Resetting the start to -1 stops the timing, so one press fires once however long it is held.
  _startPressTime = -1;
  _isInvoked = true;
  _callback();
}

}  // namespace Loom
