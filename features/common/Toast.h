#pragma once
// The short self-fading message drawn above every view. The one toast object ("[ TOAST UI ]") is
// made from its template on first use and made again after it was destroyed (a scene change).
//
//   Toast::Show(App::Lingo()->Translate("coming_soon"), ToastColor::Black, ToastPosition::MiddleCenter);
//
// Defaults: 2 s, Black, BottomCenter. Main thread only.
#include <string>

#include "features/common/ToastColor.h"
#include "features/common/ToastPosition.h"
#include "platform/core/Math.h"

namespace RevadadIvi::Common {

class ToastUI;

class Toast {
 public:
  static constexpr const char* TemplatePath = "Assets/RevadadIvi/Common/Bundles/Prefabs/UI/ToastUI.prefab";
  static constexpr const char* ResTag = "Common";
  static constexpr const char* ObjectName = "[ TOAST UI ]";
  static constexpr float DefaultDuration = 2.0f;

  // Makes the toast object when there is none.
  static void Prepare();

  static void Show(const std::string& text);
  static void Show(const std::string& text, float duration);
  static void Show(const std::string& text, float duration, ToastPosition position);
  static void Show(const std::string& text, ToastColor color);
  static void Show(const std::string& text, ToastColor color, ToastPosition position);
  static void Show(const std::string& text, Engine::Color color);
  static void Show(const std::string& text, Engine::Color color, ToastPosition position);
  static void Show(const std::string& text, float duration, ToastColor color);
  static void Show(const std::string& text, float duration, ToastColor color, ToastPosition position);
  static void Show(const std::string& text, float duration, Engine::Color color);
  static void Show(const std::string& text, float duration, Engine::Color color, ToastPosition position);

  // Hides the toast at once; nothing when no toast object exists.
  static void Dismiss();

  // The toast component while the object exists (for tests and diagnostics).
  static ToastUI* Current();
  static bool IsLoaded() { return isLoaded; }

 private:
  friend class ToastUI;
  static inline bool isLoaded = false;
  static inline ToastUI* toastUI = nullptr;
};

}  // namespace RevadadIvi::Common
