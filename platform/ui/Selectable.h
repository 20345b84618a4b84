#pragma once
// Selectables: widgets that react to the pointer (buttons, toggles, sliders, fields, dropdowns).
// Each has an interactable flag (also cleared by canvas groups above it) and shows its state
// (normal, highlighted, pressed, disabled) by tinting a target graphic, or not at all.
#include <functional>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"
#include "platform/core/FieldList.h"

namespace Engine {

enum class Transition { None, ColorTint };

struct ColorBlock {
  Color normal = Color::White();
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color selected{0.96f, 0.96f, 0.96f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  static auto FieldList() {
    return std::tuple{Field("normal", &ColorBlock::normal),     Field("highlighted", &ColorBlock::highlighted),
                      Field("pressed", &ColorBlock::pressed),   Field("selected", &ColorBlock::selected),
                      Field("disabled", &ColorBlock::disabled), Field("colorMultiplier", &ColorBlock::colorMultiplier)};
  }
};

class Selectable : public FieldComponent<Selectable>,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  static auto FieldList() {
    return std::tuple{Field("interactable", &Selectable::_interactable),
                      Field("transition", &Selectable::_transition, Names("None", "ColorTint")),
                      Field("targetGraphic", &Selectable::_targetGraphic), Field("colors", &Selectable::_colors)};
  }
  void Awake() override;
  void OnEnable() override { RefreshState(); }
  void OnDisable() override;
  void LateUpdate() override { RefreshState(); }

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool v);
  // Interactable, active, and no canvas group above forbids it.
  bool IsInteractable() const;
  Transition GetTransition() const { return _transition; }
  void SetTransition(Transition t);
  Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* g) { _targetGraphic = Ref<Graphic>(g); }
  ColorBlock& Colors() { return _colors; }
  bool IsPressed() const { return _pressed && _inside; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

 protected:
  Selectable() = default;
  void RefreshState();

  bool _interactable = true;
  Transition _transition = Transition::ColorTint;
  Ref<Graphic> _targetGraphic;
  ColorBlock _colors;
  bool _pressed = false;
  bool _inside = false;
};

class Button : public FieldComponent<Button, Selectable>, public IPointerClickHandler {
 public:
  std::string TypeName() const override { return "Button"; }
  static auto FieldList() { return std::tuple{Kept(&Button::_onClick)}; }
  UiEvent<>& OnClick() { return _onClick; }
  // Clicks the button as the pointer would (when it is interactable).
  void Press();
  void OnPointerClick(PointerEventData& data) override;

 private:
  UiEvent<> _onClick;
};

}  // namespace Engine
