/*
 * Sends every message to one shared ToastUI that is created on demand. The shorter overloads fill
 * in defaults and end in one of two full Show methods, one for palette colours and one for direct
 * colours, which call Prepare and then ToastUI::Init. The static isLoaded and toastUI are also
 * cleared by ToastUI::OnDestroy, which is how a later Show knows to build a new object.
 */
#include "features/common/Toast.h"

#include "features/common/ToastUI.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/ResKit.h"
#include "platform/core/Node.h"

namespace RevadadIvi::Common {

void Toast::Prepare() {
  if (isLoaded) return;
  Loom::ResKit* res = Loom::App::Res();
  auto prefab = res ? res->LoadAsset<Engine::Node>(TemplatePath, ResTag) : nullptr;
  // isLoaded stays false on failure, so the next Show tries the load again.
  if (!prefab) {
    Loom::LogKit::E(std::string("Toast: the template cannot be loaded: ") + TemplatePath);
    return;
  }
  Engine::NodePtr toast = Engine::Instantiate(*prefab);
  toast->SetName(ObjectName);
  toastUI = toast->GetComponent<ToastUI>();
  if (!toastUI) {
    Loom::LogKit::E("Toast: the template has no ToastUI");
    // The instance is removed here, or each failed attempt would leave another object behind.
    Engine::Destroy(toast.get());
    return;
  }
  isLoaded = true;
}

ToastUI* Toast::Current() { return isLoaded ? toastUI : nullptr; }

void Toast::Show(const std::string& text) {
  Show(text, DefaultDuration, ToastColor::Black, ToastPosition::BottomCenter);
}
void Toast::Show(const std::string& text, float duration) {
  Show(text, duration, ToastColor::Black, ToastPosition::BottomCenter);
}
void Toast::Show(const std::string& text, float duration, ToastPosition position) {
  Show(text, duration, ToastColor::Black, position);
}
void Toast::Show(const std::string& text, ToastColor color) {
  Show(text, DefaultDuration, color, ToastPosition::BottomCenter);
}
void Toast::Show(const std::string& text, ToastColor color, ToastPosition position) {
  Show(text, DefaultDuration, color, position);
}
void Toast::Show(const std::string& text, Engine::Color color) {
  Show(text, DefaultDuration, color, ToastPosition::BottomCenter);
}
void Toast::Show(const std::string& text, Engine::Color color, ToastPosition position) {
  Show(text, DefaultDuration, color, position);
}
void Toast::Show(const std::string& text, float duration, ToastColor color) {
  Show(text, duration, color, ToastPosition::BottomCenter);
}
void Toast::Show(const std::string& text, float duration, Engine::Color color) {
  Show(text, duration, color, ToastPosition::BottomCenter);
}

void Toast::Show(const std::string& text, float duration, ToastColor color, ToastPosition position) {
  Prepare();
  // Still null when Prepare failed; the message is then dropped.
  if (toastUI) toastUI->Init(text, duration, color, position);
}

void Toast::Show(const std::string& text, float duration, Engine::Color color, ToastPosition position) {
  Prepare();
  if (toastUI) toastUI->Init(text, duration, color, position);
}

void Toast::Dismiss() {
  if (isLoaded && toastUI) toastUI->Dismiss();
}

}  // namespace RevadadIvi::Common
