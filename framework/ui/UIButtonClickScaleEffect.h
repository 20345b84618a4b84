#pragma once
// Press effects of wired buttons: the object (or its direct child "inner") shrinks to 0.9 of the
// scale it had when the effect began while the pointer is down. The button's own visual
// transition is switched off.
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventSystem.h"
#include "platform/core/FieldList.h"

namespace Loom {

class UIButtonClickScaleEffect : public Engine::ClonableComponent<UIButtonClickScaleEffect>,
                                 public Engine::IPointerDownHandler,
                                 public Engine::IPointerUpHandler {
 public:
  std::string TypeName() const override { return "UIButtonClickScaleEffect"; }
  void Awake() override { Remember(); }
  void Start() override;
  void OnPointerDown(Engine::PointerEventData&) override;
  void OnPointerUp(Engine::PointerEventData&) override;

 private:
  void Remember();
  Engine::Vec3 _originalScale = Engine::Vec3::One();
  bool _pressed = false;
};

class UIButtonClickScaleInnerEffect : public Engine::FieldComponent<UIButtonClickScaleInnerEffect>,
                                      public Engine::IPointerDownHandler,
                                      public Engine::IPointerUpHandler {
 public:
  std::string TypeName() const override { return "UIButtonClickScaleInnerEffect"; }
  static auto FieldList() { return std::tuple{}; }  // Start finds the inner node
  void Awake() override { Remember(); }
  void Start() override;
  void OnPointerDown(Engine::PointerEventData&) override;
  void OnPointerUp(Engine::PointerEventData&) override;

 private:
  Engine::Ref<Engine::Node> _inner;
  void Remember();
  Engine::Vec3 _originalInnerScale = Engine::Vec3::One();
  bool _pressed = false;
};

}  // namespace Loom
