#include "framework/ui/UIButtonClickScaleEffect.h"

#include "platform/ui/Selectable.h"

namespace Loom {
namespace {

constexpr float kPressedScale = 0.9f;

void SwitchOffTransition(Engine::Node& node) {
  if (auto* button = node.GetComponent<Engine::Button>()) button->SetTransition(Engine::Transition::None);
}

}  // namespace

// The scale is remembered when the effect is added and again when it begins, unless a press
// came in between (a press can arrive before the first frame of the effect).
void UIButtonClickScaleEffect::Remember() {
  if (!_pressed) _originalScale = Owner().Rect().LocalScale();
}

void UIButtonClickScaleEffect::Start() {
  SwitchOffTransition(Owner());
  Remember();
}

void UIButtonClickScaleEffect::OnPointerDown(Engine::PointerEventData&) {
  _pressed = true;
  Owner().Rect().SetLocalScale(_originalScale * kPressedScale);
}

void UIButtonClickScaleEffect::OnPointerUp(Engine::PointerEventData&) {
  _pressed = false;
  Owner().Rect().SetLocalScale(_originalScale);
}

void UIButtonClickScaleInnerEffect::Remember() {
  _inner = Engine::Ref<Engine::Node>(Owner().Find("inner"));
  if (auto* inner = _inner.Get(); inner && !_pressed) _originalInnerScale = inner->Rect().LocalScale();
}

void UIButtonClickScaleInnerEffect::Start() {
  SwitchOffTransition(Owner());
  Remember();
}

void UIButtonClickScaleInnerEffect::OnPointerDown(Engine::PointerEventData&) {
  if (auto* inner = _inner.Get()) {
    _pressed = true;
    inner->Rect().SetLocalScale(_originalInnerScale * kPressedScale);
  }
}

void UIButtonClickScaleInnerEffect::OnPointerUp(Engine::PointerEventData&) {
  _pressed = false;
  if (auto* inner = _inner.Get()) inner->Rect().SetLocalScale(_originalInnerScale);
}

}  // namespace Loom
