/*
 * Rebuilds the loading label each frame from the translated word, the dots and the latest
 * percentage.
 */
#include "game/home/LoadingView.h"

#include <cstdio>

#include "framework/core/App.h"
#include "framework/ui/LingoKit.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"

namespace Marigold {

void LoadingView::Update() {
  UIView::Update();
  auto* runtime = Engine::Runtime::Current();
  _allTime += runtime ? runtime->DeltaTime() : 0;
  const float elapsed = _allTime - _lastTime;
  // One dot shows below 0.5 seconds, two below 1, three below 1.5; then the cycle restarts and the
  // label keeps its text for that frame.
  if (elapsed >= 1.5f) {
    _lastTime = _allTime;
    return;
  }
  const char* dots = elapsed >= 1 ? "..." : elapsed >= 0.5f ? ".." : ".";
  const std::string suffix = _allTime > 2 ? _percentString : "";
  const std::string word = Loom::App::Lingo() ? Loom::App::Lingo()->Translate("loading_no_dot") : "loading_no_dot";
  if (auto* text = FindChildComponent<Engine::Text>("root/txt_loading")) text->SetText(word + dots + suffix);
}

void LoadingView::SetProgress(float progress) { _percentString = FormatPercent(progress); }

std::string LoadingView::FormatPercent(float progress) {
  char buffer[32];
  // 0.125 gives "12.50 %". The value is not clamped, so 1.5 gives "150.00 %".
  std::snprintf(buffer, sizeof buffer, "%.2f %%", static_cast<double>(progress) * 100.0);
  return buffer;
}

}  // namespace Marigold
