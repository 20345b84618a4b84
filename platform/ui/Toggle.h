/*
 * Declares the two widgets and the group, with the small setters inline. The setters of a state or
 * value lead to each widget's private Set, whose notify flag decides whether the widget's own
 * event fires. The field lists bind the members directly and so bypass Set; the OnEnable methods
 * then apply the range and the group rule to what was stored. A toggle refers to its group by Ref,
 * the group to its toggles by plain pointers, held from Register to Unregister.
 */
#pragma once
// Toggle: a selectable that flips on click and shows its check graphic while on; toggles of one
// group are exclusive. Slider: a value between a minimum and a maximum, set by pressing or
// dragging over its track, shown by a fill rect and a handle.
#include "platform/ui/Selectable.h"

namespace Engine {

class Toggle;

// Lists the enabled toggles that share it. It keeps no record of which one is on, but asks the
// toggles each time.
class ToggleGroup : public FieldComponent<ToggleGroup> {
 public:
  std::string TypeName() const override { return "ToggleGroup"; }
  // A copy starts with no toggles: its own register as they are enabled.
  static auto FieldList() { return std::tuple{Field("allowSwitchOff", &ToggleGroup::_allowSwitchOff)}; }
  bool AllowSwitchOff() const { return _allowSwitchOff; }
  void SetAllowSwitchOff(bool v) { _allowSwitchOff = v; }
  // The toggles of the group that are on.
  std::vector<Toggle*> ActiveToggles() const;
  void NotifyToggleOn(Toggle* toggle);

  void Register(Toggle* t);
  void Unregister(Toggle* t);

 private:
  // While false, the only active toggle refuses to go off; this does not switch one on in a group
  // where all are off.
  bool _allowSwitchOff = false;
  // Not owned, in order of registration; toggles add and remove themselves as they are enabled,
  // disabled or moved to another group.
  std::vector<Toggle*> _toggles;
};

class Toggle : public FieldComponent<Toggle, Selectable>, public IPointerClickHandler {
 public:
  std::string TypeName() const override { return "Toggle"; }
  static auto FieldList() {
    return std::tuple{Field("isOn", &Toggle::_isOn), Field("graphic", &Toggle::_graphic),
                      Field("group", &Toggle::_group), Kept(&Toggle::_onValueChanged)};
  }
  void OnEnable() override;
  void OnDisable() override;

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on) { Set(on, true); }
  // Silent for this toggle only: others of the group that go off because of it still fire their
  // events.
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  Graphic* CheckGraphic() const { return _graphic.Get(); }
  void SetCheckGraphic(Graphic* g);
  ToggleGroup* Group() const { return _group.Get(); }
  void SetGroup(ToggleGroup* group);
  UiEvent<bool>& OnValueChanged() { return _onValueChanged; }

  void OnPointerClick(PointerEventData& data) override;

 private:
  void Set(bool on, bool notify);
  void ShowCheck();
  bool _isOn = false;
  Ref<Graphic> _graphic;
  Ref<ToggleGroup> _group;
  UiEvent<bool> _onValueChanged;
};

// Slider::FieldList names these in the same order; keep the two lists in step.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public FieldComponent<Slider, Selectable>, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  std::string TypeName() const override { return "Slider"; }
  static auto FieldList() {
    return std::tuple{
        Field("minValue", &Slider::_min),
        Field("maxValue", &Slider::_max),
        Field("wholeNumbers", &Slider::_wholeNumbers),
        Field("direction", &Slider::_direction, Names("LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")),
        Field("value", &Slider::_value),
        Field("fillRect", &Slider::_fillRect),
        Field("handleRect", &Slider::_handleRect),
        Kept(&Slider::_onValueChanged)};
  }
  void OnEnable() override;

  float MinValue() const { return _min; }
  float MaxValue() const { return _max; }
  void SetRange(float min, float max);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool v);
  float Value() const { return _value; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float NormalizedValue() const;
  // From 10 to 20, v = 0.25 gives 12.5, which becomes 13 with whole numbers; a v outside 0..1 is
  // taken as the nearer end.
  void SetNormalizedValue(float v) { SetValue(Lerp(_min, _max, Clamp01(v))); }
  SliderDirection Direction() const { return _direction; }
  void SetDirection(SliderDirection d);
  void SetFillRect(Node* n) {
    _fillRect = Ref<Node>(n);
    UpdateVisuals();
  }
  void SetHandleRect(Node* n) {
    _handleRect = Ref<Node>(n);
    UpdateVisuals();
  }
  UiEvent<float>& OnValueChanged() { return _onValueChanged; }

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  // _min may be greater than _max: Set sorts the two before it clamps.
  float _min = 0, _max = 1, _value = 0;
  bool _wholeNumbers = false;
  SliderDirection _direction = SliderDirection::LeftToRight;
  Ref<Node> _fillRect, _handleRect;
  UiEvent<float> _onValueChanged;
};

}  // namespace Engine
