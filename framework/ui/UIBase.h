#pragma once
// The base of every view: an engine component on the root object of a view template. The kit
// (UIKit) creates the view, hands it its attribute and open arguments, and drives it:
//   creation hook -> SetUIConfig -> SetParams -> Initialize (CreateLogic, ScriptGenerator)
//   -> start hook (SetScreenEvent, OnBeforeStart, SafeAreaResize, AddEvent, OnEnter)
//   -> OnRefresh (re-opened, or uncovered by a close) -> OnExit (closed) -> OnDestroy.
// Views forward these calls, and the enable, disable and per-frame hooks, to their logic object.
// A direct child "root" is the view's content; a direct child "mask_button" closes the view.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/core/EventKit.h"
#include "framework/core/ObjectArray.h"
#include "framework/ui/BaseLogic.h"
#include "framework/ui/UIViewAttribute.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace Engine {
class Button;
}

namespace Loom {

class UIKit;

class UIBase : public Engine::Component, public EventOwner {
 public:
  UIBase() = default;
  // Copies (of a template's view) start empty: only their configuration is copied.
  UIBase(const UIBase& other);
  ~UIBase() override;

  // Copied from the class's attribute when the view is created.
  std::string Path;
  UILayer Layer = UILayer::BaseLayer;
  bool HideWhenRemove = false;

  // ---- overridable life cycle
  virtual std::unique_ptr<BaseLogic> CreateLogic(const ObjectArray& args) = 0;
  void Start() override;
  void Awake() override;
  virtual void AddEvent() {}
  virtual void ScriptGenerator() {}
  void OnDestroy() override;
  virtual void OnBeforeStart();
  virtual void OnEnter();
  virtual void OnRefresh();
  virtual void OnDeviceBack();
  virtual void SetScreenEvent();
  virtual void OnExit();
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // ---- called by the kit
  void Initialize();
  void SetUIConfig(const UIViewAttribute& attribute);
  void SetParams(bool isRefresh, const ObjectArray& args);
  // The view's class (its key in the kit).
  std::type_index UIType() const { return _uiType; }
  void SetUIType(std::type_index type) { _uiType = type; }

  // ---- queries
  bool IsNull() const;
  bool IsActive() const;
  std::string GetTag() const { return Path; }
  Engine::Node* Root() const { return _root.Get(); }
  const ObjectArray& Args() const { return _args; }
  BaseLogic* Logic() const { return _baseLogic.get(); }
  Engine::Node* FindChild(std::string_view path) const;
  static Engine::Node* FindChild(const Engine::Node* from, std::string_view path);
  // The child as a reference that turns null once the child is destroyed.
  Engine::Ref<Engine::Node> ChildRef(std::string_view path) const { return Engine::Ref<Engine::Node>(FindChild(path)); }
  static Engine::Ref<Engine::Node> ChildRef(const Engine::Node* from, std::string_view path) {
    return Engine::Ref<Engine::Node>(FindChild(from, path));
  }
  template <class T>
  T* FindChildComponent(std::string_view path) const {
    Engine::Node* child = FindChild(path);
    return child ? child->GetComponent<T>() : nullptr;
  }
  template <class T>
  static T* FindChildComponent(const Engine::Node* from, std::string_view path) {
    Engine::Node* child = FindChild(from, path);
    return child ? child->GetComponent<T>() : nullptr;
  }
  // Adds a SafeAreaSizer to the "root" child when it has none.
  void SafeAreaResize();

  // The text form of one open argument, as the argument log shows it.
  static std::string ArgumentText(const std::any& argument);

 protected:
  // Closes this view through the kit (App::UI), with its exit animation; the callback runs once
  // it is gone.
  void CloseSelf(std::function<void()> callback = {}) const;
  // A click on the button (or on the button of the child at `path`) closes this view: the click
  // sound, the light haptic and the given press effect, then CloseSelf.
  void CloseOnClick(Engine::Button* button, Utility::BtnEffectType effect = Utility::BtnEffectType::Scale) const;
  void CloseOnClick(Engine::Node* button, Utility::BtnEffectType effect = Utility::BtnEffectType::Scale) const;
  void CloseOnClick(std::string_view path, Utility::BtnEffectType effect = Utility::BtnEffectType::Scale) const {
    CloseOnClick(FindChild(path), effect);
  }

 private:
  Engine::Ref<Engine::Node> _root;
  Engine::Ref<Engine::Button> _maskButton;
  Engine::Ref<Engine::Node> _gameObject;
  ObjectArray _args;
  std::unique_ptr<BaseLogic> _baseLogic;
  std::type_index _uiType = typeid(void);
};

}  // namespace Loom
