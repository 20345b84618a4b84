/*
 * Keeps the toggles of a group exclusive, and turns slider values into anchors and pointer
 * positions back into values. Calls that switch a toggle end in Toggle::Set, which checks the
 * group's rule and has the group switch the others off; a slider's value goes through Slider::Set,
 * which clamps, updates the visuals and notifies. Toggles belong to their group's list only while
 * enabled, so exclusiveness holds among enabled toggles.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/UiSpace.h"

namespace Engine {

// ---- ToggleGroup -----------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : _toggles)
    if (t->IsOn()) on.push_back(t);
  return on;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  // Switching a toggle off runs its callbacks, which may register or unregister toggles; the copy
  // keeps this loop's iterators valid meanwhile.
  auto toggles = _toggles;
  for (Toggle* t : toggles)
    if (t != toggle && t->IsOn()) t->SetIsOn(false);
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end()) _toggles.push_back(t);
}
void ToggleGroup::Unregister(Toggle* t) { std::erase(_toggles, t); }

// ---- Toggle ----------------------------------------------------------------------------------

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = _group.Get()) {
    g->Register(this);
    // A toggle set on while disabled has told no other. It does so now, so of two that are both
    // on, the one enabled last stays on.
    if (_isOn) g->NotifyToggleOn(this);
  }
  ShowCheck();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = _group.Get()) g->Unregister(this);
}

void Toggle::SetCheckGraphic(Graphic* g) {
  _graphic = Ref<Graphic>(g);
  ShowCheck();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = _group.Get()) old->Unregister(this);
  _group = Ref<ToggleGroup>(group);
  if (group && IsActiveAndEnabled()) {
    group->Register(this);
    if (_isOn) group->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (_isOn == on) return;
  ToggleGroup* group = _group.Get();
  // The last toggle of a group that may not switch off stays on.
  if (!on && group && IsActiveAndEnabled() && !group->AllowSwitchOff()) {
    auto active = group->ActiveToggles();
    if (active.size() == 1 && active.front() == this) return;
  }
  // The new state is stored before the group is told: the toggle that was on then counts two
  // active ones in its own Set and may go off. Stored later, it would count as the last one and
  // refuse.
  _isOn = on;
  if (on && group && IsActiveAndEnabled()) group->NotifyToggleOn(this);
  ShowCheck();
  if (notify) _onValueChanged.Invoke(on);
}

void Toggle::ShowCheck() {
  if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

// ---- Slider ----------------------------------------------------------------------------------

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(_value, false);
  UpdateVisuals();
}

void Slider::SetRange(float min, float max) {
  _min = min;
  _max = max;
  Set(_value, true);
}

void Slider::SetWholeNumbers(bool v) {
  _wholeNumbers = v;
  Set(_value, true);
}

void Slider::SetDirection(SliderDirection d) {
  _direction = d;
  UpdateVisuals();
}

// Works for a reversed range as well: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. An
// empty range gives 0 instead of dividing by zero.
float Slider::NormalizedValue() const {
  if (std::fabs(_max - _min) < 1e-9f) return 0;
  return Clamp01((_value - _min) / (_max - _min));
}

void Slider::Set(float v, bool notify) {
  float lo = std::min(_min, _max), hi = std::max(_min, _max);
  v = Clamp(v, lo, hi);
  if (_wholeNumbers) v = std::round(v);
  bool changed = v != _value;
  _value = v;
  // Also needed when the value stays: if the range 0..1 becomes 0..2, a value of 0.5 moves from
  // the middle to a quarter.
  UpdateVisuals();
  if (changed && notify) _onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
  int axis = _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
  bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
  float n = NormalizedValue();
  // At n = 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed; the handle's
  // two anchors meet at the moving end.
  if (Node* fill = _fillRect.Get()) {
    Vec2 min{0, 0}, max{1, 1};
    if (reversed)
      (axis == 0 ? min.x : min.y) = 1 - n;
    else
      (axis == 0 ? max.x : max.y) = n;
    fill->Rect().SetAnchors(min, max);
  }
  if (Node* handle = _handleRect.Get()) {
    Vec2 min{0, 0}, max{1, 1};
    float at = reversed ? 1 - n : n;
    (axis == 0 ? min.x : min.y) = at;
    (axis == 0 ? max.x : max.y) = at;
    handle->Rect().SetAnchors(min, max);
  }
}

void Slider::UpdateDrag(const PointerEventData& data) {
  Node* track = _handleRect ? _handleRect->Parent() : _fillRect ? _fillRect->Parent() : GetNode();
  if (!track) return;
  Canvas* canvas = GetNode()->GetComponentInParent<Canvas>();
  Camera* camera = canvas ? canvas->RootCanvas()->WorldCamera() : nullptr;
  Vec2 local;
  if (!UiSpace::ScreenPointToLocalPointInRectangle(track->Rect(), data.position, camera, local)) return;
  Rect r = track->Rect().GetRect();
  int axis = _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // With r.x = -100 and a width of 200, a local x of 50 gives 150 / 200 = 0.75; a reversed slider
  // takes 0.25.
  float n = Clamp01(((axis == 0 ? local.x - r.x : local.y - r.y)) / size);
  bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
  SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(data);
}

}  // namespace Engine
