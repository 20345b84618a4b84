/*
 * Keeps two pointer flags, pressed and inside, and derives a tint for the target graphic from them
 * and from interactability. RefreshState recomputes the tint from scratch; LateUpdate repeats it,
 * so a change in a canvas group above shows without a notification. Button sends pointer clicks
 * and calls from code through the same Press check.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace Engine {

void Selectable::Awake() {
  if (!_targetGraphic) _targetGraphic = Ref<Graphic>(GetNode()->GetComponent<Graphic>());
}

void Selectable::OnDisable() {
  _pressed = _inside = false;
  if (Graphic* g = _targetGraphic.Get()) g->SetStateTint(Color::White());
}

void Selectable::SetInteractable(bool v) {
  _interactable = v;
  RefreshState();
}

bool Selectable::IsInteractable() const {
  return _interactable && GetNode() && CanvasGroup::AllowsInteraction(GetNode());
}

void Selectable::SetTransition(Transition t) {
  _transition = t;
  RefreshState();
}

void Selectable::RefreshState() {
  Graphic* g = _targetGraphic.Get();
  if (!g) return;
  if (_transition == Transition::None) {
    g->SetStateTint(Color::White());
    return;
  }
  // The order sets priority: disabled hides pressed, and pressed hides highlighted. A press
  // dragged off the widget shows normal, then pressed again on return, because IsPressed needs
  // both flags.
  Color c = !IsInteractable() ? _colors.disabled
            : IsPressed()     ? _colors.pressed
            : _inside         ? _colors.highlighted
                              : _colors.normal;
  float m = _colors.colorMultiplier;
  g->SetStateTint({Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)});
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  _pressed = true;
  _inside = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  _pressed = false;
  RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _inside = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  _inside = false;
  RefreshState();
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace Engine
