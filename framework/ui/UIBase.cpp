/*
 * Carries a view from configuration to teardown and passes its hooks on to the logic object while
 * there is one. Initialize finds the fixed children and builds the logic; Start later announces
 * the view and enters it. Closing is requested from the kit by the view's class, not done here.
 * App::Event() and App::UI() may be null, so each use checks first.
 */
#include "framework/ui/UIBase.h"

#include <string>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "framework/ui/SafeAreaSizer.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/ui/Selectable.h"

namespace Loom {

// Arguments, logic and node references are left out, so a copy needs its own Awake, SetParams and
// Initialize before it can work.
UIBase::UIBase(const UIBase& other)
    : Engine::Component(other),
      EventOwner(other),
      Path(other.Path),
      Layer(other.Layer),
      HideWhenRemove(other.HideWhenRemove),
      _uiType(other._uiType) {}

UIBase::~UIBase() = default;

void UIBase::Awake() { _gameObject = Engine::Ref<Engine::Node>(&Owner()); }

void UIBase::Start() {
  SetScreenEvent();
  OnBeforeStart();
  SafeAreaResize();
  AddEvent();
  OnEnter();
}

// The logic is told first, while Root() still answers; afterwards IsNull() is true.
void UIBase::OnDestroy() {
  if (_baseLogic) _baseLogic->OnDestroy();
  _baseLogic.reset();
  _root.Reset();
  _gameObject.Reset();
}

void UIBase::OnBeforeStart() {
  if (_baseLogic) _baseLogic->OnBeforeStart();
}
void UIBase::OnEnter() {
  if (_baseLogic) _baseLogic->OnEnter();
}
void UIBase::OnRefresh() {
  SetScreenEvent();
  if (_baseLogic) _baseLogic->OnRefresh();
}
void UIBase::OnDeviceBack() {
  if (_baseLogic) _baseLogic->OnDeviceBack();
}
void UIBase::OnEnable() {
  if (_baseLogic) _baseLogic->OnEnable();
}
void UIBase::OnDisable() {
  if (_baseLogic) _baseLogic->OnDisable();
}
void UIBase::Update() {
  if (_baseLogic) _baseLogic->OnUpdate();
}

// Raises "UISHOWTOP" with the object's name less every "(Clone)".
void UIBase::SetScreenEvent() {
  std::string name = Owner().Name();
  static constexpr std::string_view kClone = "(Clone)";
  // The search resumes at the cut, so adjacent suffixes go too: "Shop(Clone)(Clone)" becomes
  // "Shop".
  for (auto at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at)) name.erase(at, kClone.size());
  if (auto* events = App::Event()) events->DispatchEvent<std::string>(Define::Event::OnUIViewShowAtTop, name);
}

void UIBase::OnExit() {
  // The view's event registrations go before the logic's OnExit runs.
  if (auto* events = App::Event()) events->RemoveEventTarget(this);
  if (_baseLogic) _baseLogic->OnExit();
}

void UIBase::SetUIConfig(const UIViewAttribute& attribute) {
  Path = attribute.path;
  Layer = attribute.uiLayer;
  HideWhenRemove = attribute.hideWhenRemove;
}

void UIBase::SetParams(bool isRefresh, const ObjectArray& args) {
  // An empty list keeps the earlier arguments, so a refresh without any still sees those of the
  // last opening that had some. The log below shows only what was passed this time.
  if (!args.empty()) _args = args;
  std::string text = "更新 界面参数";
  for (const auto& argument : args) text += " {" + ArgumentText(argument) + "}";
  LogKit::I(text);
  if (isRefresh) OnRefresh();
}

void UIBase::Initialize() {
  Engine::Node& self = Owner();
  _root = Engine::Ref<Engine::Node>(self.Find("root"));
  if (Engine::Node* mask = self.Find("mask_button")) {
    if (auto* button = mask->GetComponent<Engine::Button>()) {
      _maskButton = Engine::Ref<Engine::Button>(button);
      CloseOnClick(button, Utility::BtnEffectType::None);
    }
  }
  // The logic receives the stored arguments, so SetParams has to come first. Hooks that fire
  // before this line find no logic and do nothing. A later refresh changes Args() but does not
  // build the logic again.
  _baseLogic = CreateLogic(_args);
  ScriptGenerator();
}

// The callback is handed to the kit; when there is no kit it is dropped without running.
void UIBase::CloseSelf(std::function<void()> callback) const {
  if (auto* ui = App::UI()) ui->Close(_uiType, std::move(callback));
}

// The listener holds the view's class, never the view.
void UIBase::CloseOnClick(Engine::Button* button, Utility::BtnEffectType effect) const {
  // The class is captured now, so SetUIType must precede this call, and so must precede
  // Initialize, which wires the mask button through here.
  Utility::UIButton::AddButtonListener(
      button,
      [type = _uiType] {
        if (auto* ui = App::UI()) ui->Close(type);
      },
      effect);
}

void UIBase::CloseOnClick(Engine::Node* button, Utility::BtnEffectType effect) const {
  CloseOnClick(button ? button->GetComponent<Engine::Button>() : nullptr, effect);
}

// _gameObject is set in Awake and cleared in OnDestroy, so a view also counts as null before
// Awake.
bool UIBase::IsNull() const { return !_gameObject || IsDestroyed(); }
bool UIBase::IsActive() const { return !IsNull() && Owner().ActiveInHierarchy(); }

Engine::Node* UIBase::FindChild(std::string_view path) const { return FindChild(GetNode(), path); }
Engine::Node* UIBase::FindChild(const Engine::Node* from, std::string_view path) {
  return from ? from->Find(path) : nullptr;
}

void UIBase::SafeAreaResize() {
  if (Engine::Node* root = _root.Get(); root && !root->GetComponent<SafeAreaSizer>())
    root->AddComponent<SafeAreaSizer>();
}

// any_cast matches the exact type only: an int is found by the int test, while a char* or an
// unsigned long falls through to the type name. An empty value gives empty text, logged as "{}".
std::string UIBase::ArgumentText(const std::any& a) {
  if (!a.has_value()) return {};
  if (auto* s = std::any_cast<std::string>(&a)) return *s;
  // A null pointer is caught here because building a std::string from it is undefined.
  if (auto* s = std::any_cast<const char*>(&a)) return *s ? *s : "";
  if (auto* s = std::any_cast<std::string_view>(&a)) return std::string(*s);
  if (auto* v = std::any_cast<bool>(&a)) return LogKit::ToText(*v);
  if (auto* v = std::any_cast<int>(&a)) return LogKit::ToText(*v);
  if (auto* v = std::any_cast<long>(&a)) return LogKit::ToText(*v);
  if (auto* v = std::any_cast<long long>(&a)) return LogKit::ToText(*v);
  if (auto* v = std::any_cast<unsigned>(&a)) return LogKit::ToText(*v);
  if (auto* v = std::any_cast<float>(&a)) return LogKit::ToText(*v);
  if (auto* v = std::any_cast<double>(&a)) return LogKit::ToText(*v);
  // Any other value shows its type's name.
  return UIKit::TypeFullName(a.type());
}

}  // namespace Loom
