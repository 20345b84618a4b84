#pragma once
// The component on the root of the toast template: one line of text on a tinted background that
// fades in, stays for its duration and fades out. A new message replaces the one on screen at
// once. Template type "ToastUI": "uiCanvasGroup", "uiContentVerticalLayoutGroup", "uiImage" and
// "uiText" (child paths), "colors" (eight colours in ToastColor order), "fadeDuration",
// "maxTextLength".
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "features/common/ToastColor.h"
#include "features/common/ToastPosition.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"
#include "platform/ui/Canvas.h"
#include "platform/core/FieldList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace RevadadIvi::Common {

class ToastUI : public Engine::FieldComponent<ToastUI> {
 public:
  static void RegisterComponentType();
  std::string TypeName() const override { return "ToastUI"; }
  // A copy takes the settings and the bindings (remapped by the copy), not the running fades.
  static auto FieldList() {
    using Engine::Field;
    return std::tuple{Field("uiCanvasGroup", &ToastUI::uiCanvasGroup),
                      Field("uiContentVerticalLayoutGroup", &ToastUI::uiContentVerticalLayoutGroup),
                      Field("uiImage", &ToastUI::uiImage),
                      Field("uiText", &ToastUI::uiText),
                      Field("colors", &ToastUI::colors),
                      Field("fadeDuration", &ToastUI::fadeDuration),
                      Field("maxTextLength", &ToastUI::maxTextLength)};
  }
  void Awake() override;
  void OnDestroy() override;

  void Init(const std::string& text, float duration, ToastColor color, ToastPosition position);
  void Init(const std::string& text, float duration, Engine::Color color, ToastPosition position);
  void Show(const std::string& text, float duration, Engine::Color color, ToastPosition position);
  // Stops the running fades and hides the toast at once.
  void Dismiss();

  // The text as shown: longer than maxTextLength characters, it is cut and "..." follows.
  std::string Clip(const std::string& text) const;

  Engine::Ref<Engine::CanvasGroup> uiCanvasGroup;
  Engine::Ref<Engine::VerticalLayoutGroup> uiContentVerticalLayoutGroup;
  Engine::Ref<Engine::Image> uiImage;
  Engine::Ref<Engine::Text> uiText;
  std::vector<Engine::Color> colors;
  float fadeDuration = 0.3f;
  int maxTextLength = 300;

 private:
  Engine::Task<void> FadeInOut(float toastDuration, float fade, Engine::CancellationToken token);
  Engine::Task<void> Fade(float startAlpha, float endAlpha, float duration, Engine::CancellationToken token);
  void SetAlpha(float alpha);

  std::shared_ptr<Engine::CancellationSource> _fading;
};

}  // namespace RevadadIvi::Common
